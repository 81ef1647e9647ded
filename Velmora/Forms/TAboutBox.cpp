#include "TAboutBox.h"

#include "BaseIniFile.h"
#include "ExecutablePath.h"
#include "VersionInfo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdlib>

namespace
{
constexpr int kLogoWidth = 556;
constexpr int kLogoHeight = 138;

// The product's logo: its name on a plain blue band, drawn here so that no picture file is needed.
QPixmap DrawLogo()
{
    QPixmap pixmap(kLogoWidth, kLogoHeight);
    // A new QPixmap holds undefined pixels; clearing it first keeps the margin around the band
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, kLogoWidth, 0);
    band.setColorAt(0, QColor(0x1F, 0x3A, 0x68));
    band.setColorAt(1, QColor(0x3C, 0x6E, 0xA8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    // Leaves 4 pixels at each side and 24 above and below, so the band is 548 by 90.
    painter.drawRoundedRect(QRectF(4, 24, kLogoWidth - 8, kLogoHeight - 48), 12, 12);
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kLogoWidth, kLogoHeight), Qt::AlignCenter, "Velmora");
    return pixmap;
}

QLabel* MakeImage(QWidget* parent, const char* name)
{
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setVisible(false);
    return image;
}

// A whole decimal number; anything else counts as 0.
int TargetOf(const std::string& value)
{
    // strtol sets errno on overflow but does not clear it, so an earlier error would reject a good
    // number. "2" gives 2, while "2x", "-1" and "7" fall back to the exchange.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (errno != 0 || end == value.c_str() || *end != '\0' || number < 0 || number > 3)
        return kExchangeTarget;
    return static_cast<int>(number);
}
} // namespace

TAboutLogoForm::TAboutLogoForm(QWidget* owner) : TForm(owner, "TAboutLogoForm")
{
    SetCaption("Help About Logo");
    SetClientSize(590, 509);
    QPXImage = MakeImage(this, "QPXImage");
    Image2 = MakeImage(this, "Image2");
    QORAImage = MakeImage(this, "QORAImage");
    QORAImage->setPixmap(DrawLogo());
}

// The logo form's parent is the box's owner, not the box, so the box must delete it itself.
// mLogoForm is a QPointer and turns null if the owner deletes the form first.
TAboutBox::TAboutBox(QWidget* owner) : TForm(owner, "TAboutBox"), mLogoForm(new TAboutLogoForm(owner))
{
    SetCaption("About");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(617, 335);
    auto* layout = new QVBoxLayout(this);
    Panel = new TPanel(this, "Panel");
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Sunken);
    Panel->setFixedSize(585, 275);
    auto* panelLayout = new QVBoxLayout(Panel);
    LogoImage = new QLabel(Panel);
    LogoImage->setObjectName("LogoImage");
    LogoImage->setFixedSize(kLogoWidth, kLogoHeight);
    Bevel = new TBevel(Panel, "Bevel");
    Bevel->setFrameShape(QFrame::HLine);
    FileDescriptionStaticText = new TLabel(Panel, "FileDescriptionStaticText", "FileDescription");
    ClientNameStaticText = new TLabel(Panel, "ClientNameStaticText", "ClientName");
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    FileDescriptionStaticText->setFont(bold);
    ClientNameStaticText->setFont(bold);
    ProductNameLabel = new TLabel(Panel, "ProductNameLabel", "Product Name");
    VersionLabel = new TLabel(Panel, "VersionLabel", "Version");
    CopyrightLabel = new TLabel(Panel, "CopyrightLabel", "Copyright");
    for (QWidget* widget :
         std::initializer_list<QWidget*>{LogoImage, Bevel, FileDescriptionStaticText, ClientNameStaticText,
                                         ProductNameLabel, VersionLabel, CopyrightLabel})
        panelLayout->addWidget(widget);
    layout->addWidget(Panel, 0, Qt::AlignHCenter);
    OKButton = new TButton(this, "OKButton", "OK");
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    SetCancelButton(OKButton);
    OnShow = [this]() { FormShow(); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
}

TAboutBox::~TAboutBox()
{
    // Null when FormClose or the owner has already deleted the form; deleting null does nothing.
    delete mLogoForm.data();
}

void TAboutBox::ShowLogo()
{
    LogoImage->setAttribute(Qt::WA_TranslucentBackground);
    if (mLogoForm)
        LogoImage->setPixmap(mLogoForm->QORAImage->pixmap());
}

void TAboutBox::FormShow()
{
    VersionInfo version(ExecutablePath::Get());
    if (!mClientNameSet)
        ClientNameStaticText->SetCaption(GetClientName(kExchangeTarget));
    FileDescriptionStaticText->SetCaption(version.GetFileDescription());
    ProductNameLabel->SetCaption(version.GetProductName());
    VersionLabel->SetCaption("Version " + version.GetFileVersion());
    CopyrightLabel->SetCaption("Copyright " + version.GetLegalCopyright());
    ShowLogo();
    OKButton->setFocus();
}

// Only the picture holder goes. LogoImage keeps its own pixmap, and ShowLogo tests mLogoForm, so
// the box can be shown again with its logo.
void TAboutBox::FormClose(TCloseAction&)
{
    delete mLogoForm.data();
}

void TAboutBox::SetClientName(BaseIniFile* ini, const std::string& section, AppTargetType defaultTarget)
{
    // A null ini is allowed and takes the same branch as an empty value.
    const std::string value = ini != nullptr ? ini->GetKeyValue(section, "ApplicationTarget", "") : "";
    if (!value.empty())
    {
        // Any non-empty value counts as configured, even an unreadable one: "abc" shows the
        // exchange line although defaultTarget may be the clearing house. The flag stops FormShow
        // from replacing the line.
        ClientNameStaticText->SetCaption(GetClientName(TargetOf(value)));
        mClientNameSet = true;
    }
    else
        ClientNameStaticText->SetCaption(GetClientName(defaultTarget));
}

std::string TAboutBox::GetClientName(AppTargetType target)
{
    return target == kClearingHouseTarget ? "for the Velmora Clearing House"
                                          : "for the Velmora Derivatives Exchange";
}
