// Every fixed size of the system in one place; each line says why it is what it is.
#pragma once

// Common services
constexpr int MSG_TEXT_SIZE = 4096;    // one shared text buffer of the message boxes, zero included
constexpr int STR_WORK_SIZE = 2048;    // StrTrim / StrRemoveChar build their result here
constexpr int STR_SKIP_SIZE = 1025;    // StrSkipBlanks / StrNumericPart shared work buffer
constexpr int STR_MIDINT_SIZE = 128;   // StrMidInt takes fewer bytes than this
constexpr int STR_ALIGN_SIZE = 256;    // StrRightAlign's local buffer
constexpr int NUM_TEXT_SIZE = 1024;    // shared result buffer of the number texts
constexpr int NUM_THOUSANDS_SIZE = 56; // NumThousands' own buffer: enough for any double rounded to a whole number
constexpr int FIL_PRINTF_SIZE = 4096;  // FilPrintf's shared format buffer
constexpr int SYS_PATH_SIZE = 260;     // a path as long as the platform allows (MAX_PATH), zero included
constexpr int FIL_CURDIR_SIZE = SYS_PATH_SIZE;      // FilCurrentDir gives the whole current folder
constexpr int FIL_MAKEPATH_MAX = SYS_PATH_SIZE - 2; // FilMakePath adds a backslash and the zero
constexpr int PRJINI_LINE_SIZE = 255;               // PRJ.INI lines are read up to 254 characters
constexpr int CSV_FIELD_LIMIT = 1000;               // at most this many fields are taken from one line

// Database layer
constexpr int DB_SLOT_COUNT = 24;    // table slots handed out as handles 1..24; slot 0 is the key loader's scratch
constexpr int DB_FIELD_COUNT = 1500; // one field table shared by all slots; entry 0 unused, so 1..1499
constexpr int DB_NAME_SIZE = SYS_PATH_SIZE; // alias, database and table names, settings texts: a file
                                            // database is named by its path, a folder by its whole path
constexpr int DB_TABLECOPY_SIZE = 71;       // the table copy limits table names to 70 bytes
constexpr int DB_SELECT_SIZE = 8001;        // a slot's SELECT text, zero included
constexpr int DB_SQL_SIZE = 8000;           // the current SQL and the scratch SQL
constexpr int DB_KEYLIST_SIZE = 256;        // keys "A|B,C" of one table: at most 255 characters
constexpr int DB_KEYFLD_SIZE = 61;          // fields of the key last looked up, "f1,f2"
constexpr int DB_QKEYFLD_SIZE = 512;        // the same with the quoted table before each field
constexpr int DB_MAX_KEYS = 15;             // keys read from one definition file
constexpr int DB_TOKEN_SIZE = 256;          // one token of a definition line: at most 255 bytes
constexpr int DB_SPC_TOKENS = 20;           // tokens read from a field line; 9..20 are ignored
constexpr int DB_KEY_TOKENS = 10;           // tokens read from a key line
constexpr int DB_LINE_SIZE = 4096;          // lines of OCR.INI and of definition files
constexpr int DB_REPEAT_MAX = 250;          // repeat count of an array field
constexpr int DB_COLNAME_SIZE = 41;         // described column names: at most 40 characters
constexpr int DB_STAR_COLUMNS = 251;        // columns assumed for "select *"
constexpr int DB_LONGTEXT_WIDTH = 512;      // width given to long text columns
constexpr int DB_DRVMSG_SIZE = 4096;        // driver message of one diagnostic, whole (a server's runs past 512)
constexpr int DB_TEXT_SIZE = 513;           // layer-wide result text (db_stripchr)
constexpr int DB_CONNSTR_SIZE = 4096;       // one connection string: names and paths of DB_NAME_SIZE bytes, quoted
constexpr int DB_QUOTED_SIZE = 2 * DB_NAME_SIZE + 3; // a quoted identifier: every quote doubled, two added

// Imaging kit and image cache
constexpr int IMG_CACHE_SLOTS = 501;                         // cached images of all screens and sheets, slots 0 to 500
constexpr int IMG_NAME_SIZE = SYS_PATH_SIZE;                 // a cached file name is a whole path
constexpr int IK_DLL_COUNT = 5;                              // the imaging kit comes as five DLLs
constexpr int IK_ENTRY_COUNT = 238;                          // entry points bound by name from them
constexpr int IK_IMAGE_SIDE_MAX = 32000;                     // GDI's limit for one side of a bitmap
constexpr long long IK_IMAGE_PIXELS_MAX = 120000000LL;       // an A3 page at 600 dpi, with room; larger is refused
constexpr long long IK_FILE_BYTES_MAX = 512LL * 1024 * 1024; // an image file is read whole into memory
constexpr int IK_TIFF_PAGES_MAX = 32767;                     // the page count is a 16-bit signed number

// Screen framework
constexpr int SCR_SLOTS = 5;                 // screens open at once
constexpr int SCR_CONTROLS = 2100;           // controls of all open screens
constexpr int SCR_LINES = 300;               // ruled lines of all open screens
constexpr int SCR_PATH_SIZE = SYS_PATH_SIZE; // program and working folders, definition-database folder and name
constexpr int SCR_WORK_TEXT_SIZE = 1025;     // one work text of control lookup, field access, the EDIT box
constexpr int SCR_LINEFILE_SIZE = 2049;      // read buffer of a ruled-line file
constexpr int SCR_CANDIDATES = 301;          // candidate items of the candidate window, and their pointers
constexpr int SCR_CANDIDATE_SIZE = 401;      // one candidate item
constexpr int SCR_LIST_COLUMNS = 230;        // columns of a list screen
constexpr int SCR_ROWSEL_ROWS = 50;          // rows of row selection
constexpr int SCR_FORMFILE_SIZE = 31;        // PFORM of a screen: background bitmap or ruled-line file

// Screen definitions and controls
constexpr int CTL_CAPTION_SIZE = 200;   // caption: up to 199 bytes
constexpr int CTL_NAME_SIZE = 61;       // control name: up to 60 bytes
constexpr int CTL_HELP_SIZE = 2048;     // help text: up to 2047 bytes
constexpr int CTL_LIST_SIZE = 1028;     // candidate or item text: up to 1027 bytes
constexpr int CTL_TEXTBLOCK_MAX = 1024; // a text block (columns x rows) larger than this is reported
constexpr int CTL_FLDCODE_SIZE = 5;     // code of the defining row: up to 4 bytes
constexpr int CTL_DEFNAME_SIZE = 41;    // name as built: up to 40 bytes
constexpr int CTL_JOIN_SIZE = 201;      // join text: up to 200 bytes
constexpr int CTL_SHORT_SIZE = 41;      // limits as text, sub-field, link database: up to 40 bytes
constexpr int CTL_LINK_SIZE = 3000;     // link target: up to 2999 bytes
constexpr int CTL_VALUE_SIZE = 1024;    // value text: up to 1023 bytes
constexpr int CTL_LINK_SCAN = 129;      // a '*' link text is examined over at most 129 bytes
constexpr int SCR_NAME_SIZE = 21;       // screen name kept by a slot: up to 20 characters
constexpr int SCR_KEYFLD_SIZE = 201;    // key field text of a list, card or single screen
constexpr int SCR_CODE_SIZE = 4;        // screen code kept by a slot: 3 characters
constexpr int SCR_FKEYS = 16;           // state digits of the function keys: Esc, F1-F12 and three more
constexpr int SCR_TITLE_SIZE = 256;     // window title of a screen
constexpr int SCR_TABLE_SIZE = 128;     // SCRTBL and SCRDBS texts
constexpr int FLD_RENAMES = 10;         // pairs of the rename table
constexpr int FLD_RENAME_SIZE = 41;     // a name of the rename table: up to 40 characters
constexpr int FLD_TEXT_SIZE = 200;      // the short texts of a field definition
constexpr int FLD_HELP_SIZE = 201;      // FLDGMSG
constexpr int FLD_KOHO_SIZE = 1025;     // FLDKOHO
constexpr int FLD_FORM_FIELDS = 400;    // fields of a form, card or single screen (sheets have no limit)
constexpr int FLD_LIST_FIELDS = 230;    // data columns and visible columns of a list screen
constexpr int FLD_JOIN_KEEP = 200;      // a '$' candidate text gives at most this much look-up text
constexpr int LST_WHERE_PAIRS = 8;      // fixed where pairs of a table binding
constexpr int LST_INITIAL_VALUES = 10;  // initial-value pairs of the list window
constexpr int LST_INITIAL_SIZE = 31;    // a name or value of an initial-value pair: up to 30 bytes
constexpr int LST_COLNAME_SIZE = 61;    // list column name: up to 60 bytes
constexpr int LST_COLTITLE_SIZE = 221;  // list column title: up to 220 bytes
constexpr int LST_WHERE_SIZE = 2048;    // where text built from the where pairs
constexpr int FKEY_MENU_SIZE = 1025;    // the F9 menu text of a FKEY09 row
constexpr int SCR_STD_CONTROLS = 53;    // controls the list window adds beside its grid cells

// Geometry read from screen definitions: a value past these is taken as the nearest one a screen can show
constexpr int SCR_CHARSIZE_MAX = 64; // character size: text 128 pixels high already fills a row of a menu
constexpr int SCR_PITCH_MAX = 256;   // row pitch in pixels: two rows of the largest text
constexpr int SCR_GRID_MAX = 1000;   // columns and rows of a screen, a field's column, row and box length
constexpr int SCR_PIXEL_MAX = 8000;  // a field's height and pixel shifts: more than a screen is wide

// Database layer: writing, fields by name, schema changes
constexpr int DB_LOOKUP_SIZE = 32;      // db_lookup takes up to 31 bytes of the other table's field
constexpr int DB_FIELDTEXT_SIZE = 8001; // db_tostr / db_getdisp result: a described text field is narrower than the SQL
constexpr int DB_FLDNAME_SIZE = 41;     // db_fldname / db_fldnames: field names of at most 40 characters
constexpr int DB_CONV_FIXED = 5;        // fixed-value pairs of a table conversion
constexpr int DB_CONV_RENAMES = 20;     // rename pairs of a table conversion
constexpr int DB_CONV_NAME_SIZE = 21;   // names and values of conversion pairs: at most 20 characters
constexpr int DB_COPY_FIELDS = 512;     // source fields mapped by db_copytbl
constexpr int DB_MAX_COLUMNS = 500;     // columns db_colpos describes

// OCR sheet state read by the framework
constexpr int SHT_CODE_SIZE = 5;   // an OCR code such as "0001"
constexpr int SHT_TEXT_SIZE = 256; // texts of the reading state: a sheet record's text columns are at most 255 bytes
constexpr int SHT_ICONFLAGS_SIZE = 11;  // アイコン表示: up to ten flag digits
constexpr int SHT_CONDITION_SIZE = 128; // the mark-position condition of a page and resolution
constexpr int SHT_FAMILY_LAST = 999;    // an area-code family holds the codes 001 to 999
constexpr int SHT_SPLIT_PIECE = 255;    // a long text goes over three columns of 255 bytes
constexpr int SHT_USERINI_LINE = 256;   // USER.INI lines are read 255 bytes at most
constexpr int SHT_INDEX_ITEMS = 32;     // index items of a sheet (TESK_IDX rows with a name) kept for the run
constexpr int SHT_NAME_SIZE = 31;       // 項目名 and 領域名: up to 30 bytes
constexpr int SHT_TITLE_SIZE = 51;      // タイトル of an index item: up to 50 bytes

// Sheet attributes of controls (items of OCR sheets)
constexpr int CTL_VALIDCHARS_SIZE = 21;   // 有効文字種: up to 20 bytes (ten flag digits, room for old rows)
constexpr int CTL_MASTER_SIZE = 41;       // master look-up names (table, key, taken and written column): up to 40 bytes
constexpr int CTL_OVERLAY_SIZE = 1024;    // 重ね文字 with its two continuations joined: up to 1023 bytes
constexpr int CTL_READ_LONG_SIZE = 2048;  // per-item texts of the sheet-reading windows: up to 2047 bytes,
constexpr int CTL_READ_MID_SIZE = 129;    // 128 bytes
constexpr int CTL_READ_SHORT_SIZE = 31;   // and 30 bytes
constexpr int SHT_VALIDCHARS_LENGTH = 10; // 有効文字種 has ten flags; nine are an old row, eleven or more too many
constexpr int RELVAN_LIST_VISIBLE = 202;  // RELVAN's lists: visible columns
constexpr int RELVAN_LIST_FIELDS = 220;   // and data columns
constexpr int RELVAN_KEY_BUTTON_LAST = 126; // RELVAN's key buttons: return codes 100 to F15
