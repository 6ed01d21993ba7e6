#pragma once
// kernel32's private-profile (INI file) functions in their ANSI form.
//
// A file is lines of "[section]" headers and "key=value" entries; other lines (comments
// starting with ';', blank lines, lines without '=') are kept as they are and never read as
// entries. Section and key names are compared without regard to letter case and with their
// surrounding blanks removed; when a name occurs twice, the first one counts. The file is in
// the ANSI code page: the bytes passed in are written as they are, and names are compared
// after conversion to Unicode (Acp.h). Backslashes in a file name separate folders, as
// slashes do. A file name without a folder names a file in the
// Windows folder, which here is the user's configuration folder for this program
// ($XDG_CONFIG_HOME/trovex, else ~/.config/trovex). Files with a UTF-16 byte-order mark are
// not read as such.
#include "win32/Types.h"

namespace win32 {

// Copies the value of `lpKeyName` in section `lpAppName` of the file into the buffer, with
// its NUL: blanks around it removed, then one pair of matching quotes (' or ") around it
// removed. When the file, the section or the key is missing, the default is copied instead
// (a null default is the empty text), with its trailing blanks removed. A value longer than
// nSize - 1 bytes is cut to fit (never inside a double-byte character). Answers the number
// of bytes copied, without the NUL.
//
// A null key copies the names of the section's keys, a null section the names of the file's
// sections, each name followed by a NUL and the list by one more; a list that does not fit is
// cut and ends with two NULs, and the answer is then nSize - 2.
DWORD GetPrivateProfileStringA(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                               char* lpReturnedString, DWORD nSize, const char* lpFileName);

// Sets the value of `lpKeyName` in section `lpAppName` to `lpString`, creating the file, the
// section (at the end of the file) and the key (after the section's last entry) as needed and
// keeping every other line as it was. A null `lpString` deletes the key; a null `lpKeyName`
// deletes the whole section, its header and every line up to the next section. Deleting what
// does not exist succeeds and leaves the file untouched. The new file replaces the old one in
// one rename, so a reader sees either the old or the new file. Answers FALSE (0) when the
// section is null or the file cannot be written, TRUE (1) otherwise.
BOOL WritePrivateProfileStringA(const char* lpAppName, const char* lpKeyName, const char* lpString,
                                const char* lpFileName);

}  // namespace win32
