// Windows dialog layer of the input box: dialog 101 from the library's resources,
// owned by the foreground window, confirmed only by OK (or Enter).
#include "inputbox.h"
#include "inputbox_ids.h"

#include <windows.h>

namespace {

HINSTANCE module_handle;

INT_PTR CALLBACK dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // Focus the edit box ourselves and return FALSE so the dialog manager
        // leaves it there.
        SetFocus(GetDlgItem(dialog, IDC_EDIT));
        SetDlgItemTextA(dialog, IDC_PROMPT, ib_prompt);
        return FALSE;
    case WM_COMMAND:
        // Exactly IDOK with notification 0: the OK button or Enter.  Cancel
        // (Esc, the close box) is ignored, so the dialog stays until OK.
        if (wparam == IDOK) {
            GetWindowTextA(GetDlgItem(dialog, IDC_EDIT), ib_text, IB_TEXT_SIZE);
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void ib_run_dialog(void) {
    HWND owner = GetForegroundWindow();
    DialogBoxParamA(module_handle, MAKEINTRESOURCEA(IDD_INPUTBOX), owner, dialog_proc, 0);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        module_handle = instance;
    return TRUE;
}
