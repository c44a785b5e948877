// A library with no functions at all, planted under the names of the
// libraries a system library imports: the system-library test makes sure
// none of them is ever loaded.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
