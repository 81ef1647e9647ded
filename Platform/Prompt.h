#pragma once

#include "WindowMessages.h"

#include <optional>
#include <string>

// The one way the client asks the user something: message boxes, modal dialogs and file
// choosers all go through the installed responder. The window toolkit installs one that shows
// real dialogs (every text as plain text, never as rich text); tests install one that answers.

// Buttons and icons of a message box, combined with '|' as the system's own flags are.
enum PromptFlags : unsigned
{
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
constexpr unsigned MB_BUTTONMASK = 0x0F;
constexpr unsigned MB_ICONMASK = 0xF0;

// Answers of a message box and modal results of dialogs (the same numbers).
enum PromptResult : int
{
    IDNONE = 0, // nothing answered: no responder, or the box could not be shown
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct MessageBoxRequest
{
    HWND owner = 0; // 0: owned by the application
    std::string text;
    std::string caption;
    unsigned flags = MB_OK;
    // The text is in the file system's encoding (UTF-8) rather than 8-bit: it names files or
    // folders, or a character that 8-bit text cannot carry. 8-bit text that goes into such a
    // message is converted first (Latin1ToFileSystem).
    bool fileSystemText = false;
};

struct FileChooserRequest
{
    enum class Kind
    {
        Open,
        Save,
    };
    Kind kind = Kind::Open;
    std::string title;
    std::string filter; // "Description (*.ext)|*.ext|..." as the toolkit's dialogs take it
    std::string defaultExtension;
    // Paths in and out are in the file system's encoding.
    std::string initialDirectory;
    std::string fileName;
    bool mustExist = false;        // open: only existing files
    bool confirmOverwrite = false; // save: ask before replacing a file
};

// A modal dialog of the client. The responder either runs it (the toolkit's modal loop) or
// answers in its place: a test fills the dialog's fields and returns its modal result.
class ModalDialog
{
public:
    virtual ~ModalDialog() = default;
    // The dialog's class name, by which a test recognises it.
    virtual std::string DialogName() const = 0;
    // Shows the dialog and runs the toolkit's modal loop; returns the modal result.
    virtual int RunModal() = 0;
};

class PromptResponder
{
public:
    virtual ~PromptResponder() = default;
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> ChooseFile(const FileChooserRequest& request) = 0;
    virtual int ShowModal(ModalDialog& dialog) = 0;
};

class Prompt
{
public:
    // Installs the responder (not owned); nullptr removes it. Returns the previous one.
    static PromptResponder* SetResponder(PromptResponder* responder);
    static PromptResponder* GetResponder();

    // Without a responder: IDNONE, nothing, and the dialog's own modal run.
    static int MessageBox(const MessageBoxRequest& request);
    static int MessageBox(const std::string& text, const std::string& caption, unsigned flags,
                          HWND owner = 0);
    static std::optional<std::string> ChooseFile(const FileChooserRequest& request);
    static int ShowModal(ModalDialog& dialog);
};
