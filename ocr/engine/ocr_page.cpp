// Page preparation of the reading run.
//   OcrWriteImage    scanned file -> noise removed, marks analysed -> converted file
//   OcrPreparePage   the same, turned upright, written and read back as the current page
//   OcrPrepareScannedPage   the same from a scanned page still in memory
//   OcrDeskewFile    a file turned upright in place
// A page is read once, cleaned, analysed and corrected in memory and written once; the current page is
// the converted file read back, so recognition works on the page as it stands on disk, but for the printed
// frames of boxes, which it takes from the page before the speck filter, kept turned beside it.
#include "ocr/engine/ocr_page.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "common/msg.h"

double g_ocrAppliedRotation;

namespace
{

// Turns an image by degrees, and its unfiltered form (when it has pixels) the same way. 0 or -1.
int Turn(OcrImage *image, OcrImage *unfiltered, double degrees)
{
    if (OcrRotateImage(image, degrees) != 0)
        return -1;
    return unfiltered->pixels ? OcrRotateImage(unfiltered, degrees) : 0;
}

// Turns an analysed page upright when the sheet has marks, with its unfiltered form; analyses it again
// after a turn. 0 or -1.
int CorrectPage(OcrImage *image, OcrImage *unfiltered)
{
    g_ocrAppliedRotation = 0;
    if (g_ocrPage.markMode == 0)
        return 0;
    double angle = g_ocrMarks.skewAngle;
    if (g_ocrMarks.upsideDown) {
        g_ocrAppliedRotation = angle + 180;
        if (Turn(image, unfiltered, 180) != 0 || (angle != 0 && Turn(image, unfiltered, -angle) != 0))
            return -1;
    } else if (angle != 0) {
        g_ocrAppliedRotation = angle;
        if (Turn(image, unfiltered, -angle) != 0)
            return -1;
    } else
        return 0;
    return OcrAnalysePage(image, 2);
}

void SaveFailed(const char *file)
{
    MsgReadInfo("",
                "“%s”を保存できません。\nファイルのプロパティが「読み取り専用」になっている可能性があります。\n“%"
                "s”を一旦削除してから\nもう一度読み取りを行ってください。",
                file, file);
}

// Scanned image -> cleaned, analysed (and with correct, upright) image written to convFile. The image
// is kept in *keep when given, else freed; with unfiltered, the image before the speck filter (turned with
// it) is kept there when the sheet filters specks. 0 or -1.
int ConvertImage(OcrImage &image, const char *convFile, bool correct, OcrImage *keep, OcrImage *unfiltered = nullptr)
{
    OcrImage raw = {};
    bool filters = OcrNoiseSize(g_ocrPage.noiseLevel, image.dpi) > 0;
    if ((unfiltered && filters && OcrCopyImage(&image, &raw) != 0) || OcrEraseNoise(&image) != 0 ||
        OcrAnalysePage(&image, 1) != 0 || (correct && CorrectPage(&image, &raw) != 0)) {
        OcrImageFree(&image);
        OcrImageFree(&raw);
        return -1;
    }
    if (OcrSaveImage(convFile, &image) != 1) {
        SaveFailed(convFile);
        OcrImageFree(&image);
        OcrImageFree(&raw);
        return -1;
    }
    if (keep)
        *keep = image;
    else
        OcrImageFree(&image);
    if (unfiltered)
        *unfiltered = raw;
    return 0;
}

int ConvertPage(const char *scanFile, const char *convFile, bool correct, OcrImage *keep,
                OcrImage *unfiltered = nullptr)
{
    OcrImage image;
    if (OcrLoadImage(scanFile, &image) != 0)
        return -1;
    return ConvertImage(image, convFile, correct, keep, unfiltered);
}

// The converted file read back as the current page, its grid filled, with the page before the speck
// filter (taken over). 0 or -1.
int TakeConvertedPage(const char *scanFile, const char *convFile, OcrImage &unfiltered)
{
    if (OcrLoadConvertedPage(scanFile, convFile) != 0) {
        OcrImageFree(&unfiltered);
        return -1;
    }
    g_ocrUnfilteredPage = {unfiltered, g_ocrCurrentPage.pixels};
    if (OcrFillGrid(&g_ocrCurrentPage, 1) != 0) {
        OcrFreePage();
        return -1;
    }
    return 0;
}

} // namespace

int OcrWriteImage(const char *scanFile, const char *convFile)
{
    return ConvertPage(scanFile, convFile, false, nullptr);
}

int OcrPreparePage(const char *scanFile, const char *convFile)
{
    if (!scanFile || !scanFile[0]) {
        MsgReadInfo("", "イメージファイル名が空白です。");
        return -1;
    }
    OcrFreePage();
    OcrImage unfiltered = {};
    if (ConvertPage(scanFile, convFile, true, nullptr, &unfiltered) != 0)
        return -1;
    return TakeConvertedPage(scanFile, convFile, unfiltered);
}

int OcrPrepareScannedPage(IKIMAGE page, const char *scanFile, const char *convFile)
{
    OcrFreePage();
    OcrImage image;
    if (OcrImageFromKit(page, &image) != 0) {
        MsgReadInfo("", "イメージファイルをロードできません。");
        return -1;
    }
    OcrImage unfiltered = {};
    if (ConvertImage(image, convFile, true, nullptr, &unfiltered) != 0)
        return -1;
    return TakeConvertedPage(scanFile, convFile, unfiltered);
}

int OcrDeskewFile(const char *file)
{
    if (!file || !file[0]) {
        MsgReadInfo("", "イメージファイル名が空白です。");
        return -1;
    }
    OcrImage image;
    if (OcrLoadImage(file, &image) != 0)
        return -1;
    g_ocrAppliedRotation = 0;
    int result = OcrAnalysePage(&image, 1);
    if (result == 0 && g_ocrPage.markMode != 0 && (g_ocrMarks.upsideDown || g_ocrMarks.skewAngle != 0)) {
        OcrImage none = {};
        result = CorrectPage(&image, &none);
        if (result == 0 && OcrWriteBmp(file, &image) != 1) {
            MsgReadInfo("", "“%s”をセーブできません。", file);
            result = -1;
        }
    }
    OcrImageFree(&image);
    return result == 0 ? g_ocrMarks.secondMark : -1;
}
