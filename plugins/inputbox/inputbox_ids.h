// Identifiers of the input box dialog resource, shared by the resource script and
// the dialog procedure.
#ifndef TG_INPUTBOX_IDS_H
#define TG_INPUTBOX_IDS_H

#define IDD_INPUTBOX 101  // the dialog template
#define IDC_EDIT 1000     // one-line edit box
#define IDC_PROMPT 1001   // static text replaced by the prompt

#endif
