// Wave playback; owns the one MCI wave device of the program.
#include "common/snd.h"
#include <mmsystem.h>

// Plays one wave file at a time: SndPlayWave closes what is still open, opens the new file and
// starts it without waiting for its end. s_device has a meaning only while s_open is true.
static MCIDEVICEID s_device = 0;
static bool s_open = false;

int SndStop()
{
    if (!s_open)
        return 0; // nothing to close
    MCIERROR result = mciSendCommandA(s_device, MCI_CLOSE, 0, 0);
    s_open = false;
    return (int)result;
}

int SndPlayWave(HWND notify, const char *path)
{
    if (!path || !path[0])
        return -1;
    // The old device is closed before its id is overwritten; a failed open therefore leaves
    // nothing playing.
    SndStop();

    MCI_OPEN_PARMSA open = {};
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = path;
    MCIERROR error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, (DWORD_PTR)&open);
    if (error)
        return (int)error;
    s_device = open.wDeviceID;
    s_open = true;

    MCI_PLAY_PARMS play = {};
    play.dwCallback = (DWORD_PTR)notify;
    error = mciSendCommandA(s_device, MCI_PLAY, MCI_NOTIFY, (DWORD_PTR)&play);
    if (error) {
        mciSendCommandA(s_device, MCI_CLOSE, 0, 0);
        s_open = false;
        return (int)error;
    }
    return 0;
}
