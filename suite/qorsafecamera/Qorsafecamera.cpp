// Qorsafecamera.nmx: the suite's camera plug-in. The program reads only its
// version: from 2.0.0.1001 on, camera protection is switched through the
// firewall-state object (Qorbastion.dll) instead of the suite's settings.
// The camera guarding itself lies with the tray process and the driver,
// which the image does not carry.

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
