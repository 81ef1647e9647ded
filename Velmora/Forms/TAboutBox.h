#pragma once

#include "Form.h"
#include "StdCtrls.h"

#include <QPointer>

#include <string>

class BaseIniFile;

// Selects the client line of the About box: 2 is the clearing house, every other value the
// exchange.
using AppTargetType = int;
constexpr AppTargetType kExchangeTarget = 0;
constexpr AppTargetType kClearingHouseTarget = 2;

// Holds the About box's pictures; never shown. The third image is the logo.
class TAboutLogoForm : public TForm
{
    Q_OBJECT
public:
    explicit TAboutLogoForm(QWidget* owner);

    QLabel* QPXImage;
    QLabel* Image2;
    QLabel* QORAImage;
};

// The program's description, product name, version and copyright under its logo.
class TAboutBox : public TForm
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);
    ~TAboutBox() override;

    void ShowLogo();
    // The client line from the key "ApplicationTarget" of the section; without a value, the
    // default target's line until the next show.
    void SetClientName(BaseIniFile* ini, const std::string& section, AppTargetType defaultTarget);
    static std::string GetClientName(AppTargetType target);

    TAboutLogoForm* LogoForm() const { return mLogoForm; }

    TPanel* Panel;
    QLabel* LogoImage;
    TBevel* Bevel;
    TLabel* FileDescriptionStaticText;
    TLabel* ClientNameStaticText;
    TLabel* ProductNameLabel;
    TLabel* VersionLabel;
    TLabel* CopyrightLabel;
    TButton* OKButton;

private:
    void FormShow();
    void FormClose(TCloseAction& action);

    QPointer<TAboutLogoForm> mLogoForm;
    bool mClientNameSet = false;
};
