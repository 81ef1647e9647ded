/*
 * Edits the report settings held in a ScheduleData: three option groups, a target folder and a
 * list of times of day. FormShow loads the values into the controls, the handlers change the
 * controls and set mChanged, and OKActionExecute writes the result back. Times are six-digit
 * "hhnnss" texts, whose text order is also their time order. mListed holds one flag per second of
 * the day beside the visible list, so adding and removing must keep both in step. mMayClose
 * carries the outcome of OK to the close query.
 */
#include "TReportSettingsForm.h"

#include "ActionButton.h"
#include "EntryValidation.h"
#include "Prompt.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
// These two texts are both the items of the unit box and the values ShowFrequencies and
// FrequencyStep compare with, so a unit's wording is changed here alone.
constexpr const char* kHours = "hour(s)";
constexpr const char* kMinutes = "minute(s)";
constexpr const char* kPleaseEnter =
    "\nPlease enter a valid frequency or select one from the predefined list of values.";

TDateTimePicker* TimeOfDay(QWidget* parent, const std::string& name)
{
    auto* picker = new TDateTimePicker(parent, name, TDateTimePicker::dtkTime);
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return picker;
}

// Writes a second of the day as "hhnnss": 34200 gives 9 hours, 570 % 60 = 30 minutes and 0
// seconds, so "093000". The leading zeros are what make text comparison follow time order.
std::string SecondsText(int64_t seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

constexpr int32_t kDaySeconds = 86400;

// The second of the day of a time "hhnnss"; -1 for another text.
int32_t SecondOf(const std::string& time)
{
    // The length is tested first because the digits are then read at fixed positions.
    if (time.size() != 6 ||
        !std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int32_t hours = (time[0] - '0') * 10 + (time[1] - '0');
    const int32_t minutes = (time[2] - '0') * 10 + (time[3] - '0');
    const int32_t seconds = (time[4] - '0') * 10 + (time[5] - '0');
    if (hours > 23 || minutes > 59 || seconds > 59)
        return -1;
    // "093015" gives 32400 + 1800 + 15 = 34215, and "235959" gives 86399, the last index a table
    // of kDaySeconds entries has.
    return hours * 3600 + minutes * 60 + seconds;
}

// A six-digit time text as the pickers show it, "hh:mm:ss".
std::string ShownTime(const std::string& text)
{
    // Expects six characters, as TimeText delivers them: "093000" becomes "09:30:00".
    return text.substr(0, 2) + ':' + text.substr(2, 2) + ':' + text.substr(4, 2);
}

// The time of day of a value, as a fraction of a day.
double TimeOfDayOf(TDateTime value)
{
    // Subtracting the floor drops the whole days: 45000.375 leaves 0.375, which is 09:00:00.
    const double v = value.Val();
    return v - std::floor(v);
}
} // namespace

// Keeps a reference to the caller's schedule, which therefore has to outlive the form. The
// constructor builds controls and handlers only; the stored values are read in FormShow.
TReportSettingsForm::TReportSettingsForm(QWidget* owner, ScheduleData& schedule)
    : TForm(owner, "TReportSettingsForm"), mSchedule(schedule)
{
    // Numbers and times are formatted the same everywhere in this program ("." and ":").
    setObjectName("ReportSettingsForm");
    SetCaption("Report Settings Form");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(560, 400);

    ActionList = new TActionList(this, "ActionList");
    // Creates an action that runs a member function and is enabled by default. Actions whose state
    // depends on the form get their own OnUpdate right after creation; AddScheduleAction keeps the
    // default.
    const auto action = [this](const std::string& name, const std::string& caption,
                               void (TReportSettingsForm::*run)(TAction*))
    {
        auto* a = new TAction(ActionList, name);
        a->SetCaption(caption);
        a->OnExecute = [this, run](TAction* self) { (this->*run)(self); };
        a->OnUpdate = [](TAction* self) { self->SetEnabled(true); };
        return a;
    };
    AddScheduleAction = action("AddScheduleAction", "&Add", &TReportSettingsForm::AddScheduleActionExecute);
    AddSchedulesAction =
        action("AddSchedulesAction", "A&dd", &TReportSettingsForm::AddSchedulesActionExecute);
    AddSchedulesAction->OnUpdate = [this](TAction* a) { AddSchedulesActionUpdate(a); };
    RemoveAction = action("RemoveAction", "R&emove", &TReportSettingsForm::RemoveActionExecute);
    RemoveAction->OnUpdate = [this](TAction* a) { RemoveActionUpdate(a); };
    RemoveAllAction = action("RemoveAllAction", "Re&move All", &TReportSettingsForm::RemoveAllActionExecute);
    RemoveAllAction->OnUpdate = [this](TAction* a) { RemoveAllActionUpdate(a); };
    OKAction = action("OKAction", "O&K", &TReportSettingsForm::OKActionExecute);
    OKAction->OnUpdate = [this](TAction* a) { OKActionUpdate(a); };

    ClassModelRadioGroup = new TRadioGroup(this, "ClassModelRadioGroup", "Class Mode&l",
                                           {"All", "Equity Option", "Exclude Equity Option"});
    ClassModelRadioGroup->setGeometry(8, 4, 170, 100);
    FormatRadioGroup = new TRadioGroup(this, "FormatRadioGroup", "F&ormat", {"BSI", "Trex"});
    FormatRadioGroup->setGeometry(186, 4, 100, 100);
    GenerationRadioGroup = new TRadioGroup(this, "GenerationRadioGroup", "&Generation", {"Delta", "Global"});
    GenerationRadioGroup->setGeometry(294, 4, 100, 100);
    for (TRadioGroup* group : {ClassModelRadioGroup, FormatRadioGroup, GenerationRadioGroup})
        group->OnClick = [this] { RadioGroupClick(); };

    auto* pathLabel = new TLabel(this, "ReportPathLabel", "Report &Path");
    pathLabel->setGeometry(8, 112, 200, 16);
    ReportDirectoryLabel = new TLabel(this, "ReportDirectoryLabel");
    ReportDirectoryLabel->setGeometry(8, 130, 260, 16);
    ReportDirectoryListBox = new TListBox(this, "ReportDirectoryListBox");
    ReportDirectoryListBox->setGeometry(8, 148, 260, 210);
    pathLabel->SetFocusControl(ReportDirectoryListBox);
    connect(ReportDirectoryListBox, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { DirectoryActivated(ReportDirectoryListBox->row(item)); });
    // Return in the list opens the folder and goes no further: the list would pass it on to the
    // dialog, whose default button would confirm the folder just opened.
    ReportDirectoryListBox->installEventFilter(this);

    auto* atLabel = new TLabel(this, "ScheduleTimeLabel", "A&t");
    atLabel->setGeometry(280, 112, 40, 16);
    ScheduleTimePicker = TimeOfDay(this, "ScheduleTimePicker");
    ScheduleTimePicker->setGeometry(280, 130, 90, 22);
    atLabel->SetFocusControl(ScheduleTimePicker);
    ActionButton(this, "AddScheduleButton", AddScheduleAction)->setGeometry(376, 129, 60, 25);
    auto* startLabel = new TLabel(this, "StartTimeLabel", "Sta&rt");
    startLabel->setGeometry(280, 162, 60, 16);
    StartTimePicker = TimeOfDay(this, "StartTimePicker");
    StartTimePicker->setGeometry(280, 180, 90, 22);
    startLabel->SetFocusControl(StartTimePicker);
    auto* endLabel = new TLabel(this, "EndTimeLabel", "E&nd");
    endLabel->setGeometry(376, 162, 60, 16);
    EndTimePicker = TimeOfDay(this, "EndTimePicker");
    EndTimePicker->setGeometry(376, 180, 90, 22);
    endLabel->SetFocusControl(EndTimePicker);
    auto* frequencyLabel = new TLabel(this, "FrequencyLabel", "&Frequency");
    frequencyLabel->setGeometry(280, 210, 80, 16);
    FrequencyComboBox = new TComboBox(this, "FrequencyComboBox");
    FrequencyComboBox->SetEditable(true);
    FrequencyComboBox->lineEdit()->setMaxLength(15);
    // A typed frequency is used as it stands and does not become a new entry of the list.
    FrequencyComboBox->setInsertPolicy(QComboBox::NoInsert);
    FrequencyComboBox->setGeometry(280, 228, 90, 22);
    frequencyLabel->SetFocusControl(FrequencyComboBox);
    // Whether times can be added depends on this text, so typing has to refresh the actions too.
    connect(FrequencyComboBox, &QComboBox::currentTextChanged, this, [this] { ActionList->UpdateActions(); });
    FrequencyUnitComboBox = new TComboBox(this, "FrequencyUnitComboBox");
    FrequencyUnitComboBox->setGeometry(376, 228, 90, 22);
    connect(FrequencyUnitComboBox, &QComboBox::currentIndexChanged, this,
            [this] { FrequencyUnitComboBoxChange(); });
    ActionButton(this, "AddSchedulesButton", AddSchedulesAction)->setGeometry(472, 227, 60, 25);

    auto* schedulesLabel = new TLabel(this, "SchedulesLabel", "&Schedules");
    schedulesLabel->setGeometry(280, 258, 80, 16);
    // Ascending, each time once: up to a time for every second of the day.
    ScheduleListBox = new TListView(this, "ScheduleListBox");
    ScheduleListBox->setGeometry(280, 276, 186, 82);
    schedulesLabel->SetFocusControl(ScheduleListBox);
    connect(ScheduleListBox, &TListView::currentRowChanged, this, [this] { ActionList->UpdateActions(); });
    ActionButton(this, "RemoveButton", RemoveAction)->setGeometry(472, 276, 80, 25);
    ActionButton(this, "RemoveAllButton", RemoveAllAction)->setGeometry(472, 306, 80, 25);

    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(396, 368, 75, 25);
    // The button carries a modal result even if its action refuses to save, so FormCloseQuery has
    // to hold the form open in that case.
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(477, 368, 75, 25);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

void TReportSettingsForm::FormShow()
{
    // Stored values outside the items select the item that means the same.
    ClassModelRadioGroup->SetItemIndex(
        mSchedule.ClassModel == 1 || mSchedule.ClassModel == 2 ? mSchedule.ClassModel : 0);
    FormatRadioGroup->SetItemIndex(mSchedule.ReportType != 0 ? 1 : 0);
    GenerationRadioGroup->SetItemIndex(mSchedule.ReportGeneration != 0 ? 1 : 0);
    std::error_code error;
    mDirectory = mSchedule.ReportPath;
    // A stored folder that is empty or no longer there is replaced by the working directory. The
    // schedule itself keeps the old path until OK is confirmed.
    if (mDirectory.empty() || !std::filesystem::is_directory(mDirectory, error))
        mDirectory = std::filesystem::current_path(error).string();
    FillDirectoryList();
    ShowSchedule(mSchedule.Schedule);
    const TDateTime now = FromQTime(QTime::currentTime());
    ScheduleTimePicker->SetTime(now);
    StartTimePicker->SetTime(now);
    EndTimePicker->SetTime(now);
    {
        // Filling the unit box would fire its change handler part way through. The signals are
        // held back, and ShowFrequencies runs once afterwards with the unit settled.
        const QSignalBlocker block(FrequencyUnitComboBox);
        FrequencyUnitComboBox->SetItems({kHours, kMinutes});
        SelectComboBoxItem(FrequencyUnitComboBox, kHours);
    }
    ShowFrequencies();
    // Reset after the controls are filled, so that loading does not count as a change and OK stays
    // disabled until the user edits something.
    mChanged = false;
    ActionList->UpdateActions();
}

void TReportSettingsForm::ShowFrequencies()
{
    FrequencyComboBox->clear();
    if (FrequencyUnitComboBox->Text() == kHours)
        FrequencyComboBox->SetItems({"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0"});
    else if (FrequencyUnitComboBox->Text() == kMinutes)
        FrequencyComboBox->SetItems({"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55"});
    // No value is preselected. The empty text keeps AddSchedulesAction disabled until the user
    // picks or types a frequency.
    FrequencyComboBox->setCurrentIndex(-1);
    FrequencyComboBox->clearEditText();
}

void TReportSettingsForm::FrequencyUnitComboBoxChange()
{
    ShowFrequencies();
}

void TReportSettingsForm::RadioGroupClick()
{
    mChanged = true;
    ActionList->UpdateActions();
}

// Lists the parts of the current path from the root down, then its subfolders in sorted order.
// Entry n of mDirectoryPaths is the full path behind row n, so the two must grow together.
void TReportSettingsForm::FillDirectoryList()
{
    ReportDirectoryListBox->clear();
    mDirectoryPaths.clear();
    // Folders show as they are named, in the file system's encoding.
    ReportDirectoryLabel->setText(ToQPath(mDirectory));
    ReportDirectoryLabel->adjustSize();
    std::filesystem::path path;
    int depth = 0;
    for (const auto& part : std::filesystem::path(mDirectory).lexically_normal())
    {
        // A trailing separator yields an empty last part, which would otherwise show as a blank
        // row.
        if (part.empty())
            continue;
        path /= part;
        ReportDirectoryListBox->addItem(
            ToQPath(std::string(static_cast<size_t>(depth) * 2, ' ') + part.string()));
        mDirectoryPaths.push_back(path.string());
        ++depth;
    }
    // Taken before the subfolders are appended, so it is the row of the current folder itself.
    const int current = static_cast<int>(mDirectoryPaths.size()) - 1;
    std::vector<std::string> children;
    // The iteration reports failures through this code, so a folder that cannot be read simply
    // shows no subfolders.
    std::error_code error;
    for (std::filesystem::directory_iterator it(mDirectory, error), end; !error && it != end;
         it.increment(error))
        if (it->is_directory(error))
            children.push_back(it->path().filename().string());
    std::sort(children.begin(), children.end());
    for (const std::string& child : children)
    {
        // depth now counts the path parts, which puts the subfolders one step to the right of the
        // current folder. With three parts, that folder is indented by four spaces and its
        // subfolders by six.
        ReportDirectoryListBox->addItem(ToQPath(std::string(static_cast<size_t>(depth) * 2, ' ') + child));
        mDirectoryPaths.push_back((std::filesystem::path(mDirectory) / child).string());
    }
    ReportDirectoryListBox->SetItemIndex(current);
}

bool TReportSettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ReportDirectoryListBox && event->type() == QEvent::KeyPress)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt marks the Enter key of the numeric pad with the keypad modifier. Removing it lets
        // that key match, while combinations such as Ctrl+Return still go on to the base class.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier)
        {
            DirectoryActivated(ReportDirectoryListBox->currentRow());
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

void TReportSettingsForm::DirectoryActivated(int index)
{
    // Without a current row the index is -1, and nothing happens.
    if (index >= 0 && static_cast<size_t>(index) < mDirectoryPaths.size())
        ChangeDirectory(mDirectoryPaths[static_cast<size_t>(index)]);
}

void TReportSettingsForm::ChangeDirectory(const std::string& directory)
{
    std::error_code error;
    // Choosing the current folder again, or one that has since disappeared, leaves the list and
    // mChanged as they are.
    if (directory == mDirectory || !std::filesystem::is_directory(directory, error))
        return;
    // The argument can refer to an element of mDirectoryPaths, which FillDirectoryList clears. It
    // is copied into mDirectory first and must not be used after that call.
    mDirectory = directory;
    FillDirectoryList();
    mChanged = true;
    ActionList->UpdateActions();
}

std::string TReportSettingsForm::TimeText(const TDateTimePicker* picker)
{
    // The time shown: hidden milliseconds are dropped, never rounded into the next second.
    const QTime shown = picker->time();
    return SecondsText(shown.hour() * 3600 + shown.minute() * 60 + shown.second());
}

// Replaces the whole list and rebuilds mListed from it. The vector is taken by value because it is
// sorted and stripped of duplicates here, which also establishes the order that AddSchedule and
// AddSchedules rely on.
void TReportSettingsForm::ShowSchedule(std::vector<std::string> times)
{
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    mListed.assign(kDaySeconds, false);
    // A text that is no time of day stays in the list but has no flag, so AddSchedule looks for
    // such a text in the list itself.
    for (const std::string& time : times)
        if (const int32_t second = SecondOf(time); second >= 0)
            mListed[static_cast<size_t>(second)] = true;
    ScheduleListBox->SetItems(std::move(times));
}

// Returns whether the list grew; a time already listed gives false.
bool TReportSettingsForm::AddSchedule(const std::string& time)
{
    const int32_t second = SecondOf(time);
    if (second < 0)
    {
        // Not a time of day: added as before, once.
        const std::vector<std::string>& items = ScheduleListBox->Items();
        // The binary search depends on the ascending order the list is kept in.
        if (std::binary_search(items.begin(), items.end(), time))
            return false;
        std::vector<std::string> times = items;
        times.push_back(time);
        ShowSchedule(std::move(times));
        mChanged = true;
        return true;
    }
    std::vector<bool> seconds(kDaySeconds, false);
    seconds[static_cast<size_t>(second)] = true;
    // AddSchedules returns nothing, so the number of items before and after shows whether the time
    // was new.
    const size_t before = ScheduleListBox->Items().size();
    AddSchedules(seconds);
    return ScheduleListBox->Items().size() != before;
}

// Merges the flagged seconds into the sorted list in one pass. With 080000 and 100000 listed and
// 090000 flagged, 080000 is copied, 090000 inserted and 100000 appended as the rest. mListed must
// already have its full size, which ShowSchedule gives it.
void TReportSettingsForm::AddSchedules(const std::vector<bool>& seconds)
{
    const std::vector<std::string>& items = ScheduleListBox->Items();
    std::vector<std::string> merged;
    size_t i = 0;
    bool added = false;
    for (int32_t second = 0; second < kDaySeconds && static_cast<size_t>(second) < seconds.size(); ++second)
    {
        // Seconds already listed are skipped, which keeps each time in the list once.
        if (!seconds[static_cast<size_t>(second)] || mListed[static_cast<size_t>(second)])
            continue;
        const std::string time = SecondsText(second);
        if (!added)
            merged.reserve(items.size() + 64);
        while (i < items.size() && items[i] < time)
            merged.push_back(items[i++]);
        merged.push_back(time);
        mListed[static_cast<size_t>(second)] = true;
        added = true;
    }
    // When nothing is new, the list is not rebuilt and mChanged stays as it was.
    if (!added)
        return;
    while (i < items.size())
        merged.push_back(items[i++]);
    // items refers to the list's own contents, so the list is replaced only after the last read
    // from it.
    ScheduleListBox->SetItems(std::move(merged));
    mChanged = true;
}

void TReportSettingsForm::AddScheduleActionExecute(TAction*)
{
    // A time half typed shows the time it gives first.
    if (!ScheduleTimePicker->Confirm())
        return;
    AddSchedule(TimeText(ScheduleTimePicker));
    ActionList->UpdateActions();
}

void TReportSettingsForm::FrequencyError(const std::string& text)
{
    Prompt::MessageBox(text, "Frequency conversion error", MB_OK | MB_ICONERROR, Handle());
    FrequencyComboBox->setFocus();
}

// Turns the frequency text into a fraction of a day. On false the user has already seen the
// message and step is unchanged, so the caller can simply return.
bool TReportSettingsForm::FrequencyStep(double& step)
{
    const std::string text = FrequencyComboBox->Text();
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    double value = 0;
    // A blank text has no first character, and the positions are not used in that case.
    bool number = first != std::string::npos;
    if (number)
    {
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        // from_chars ignores the locale, so "." is the decimal point everywhere. The fixed format
        // stops at an exponent, and since the whole text must be consumed, "1e1" is refused; the
        // finite test turns away "inf" and "nan".
        const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
        number = ec == std::errc() && ptr == end && std::isfinite(value);
    }
    if (!number)
    {
        FrequencyError("'" + text + "' is not a valid frequency !" + kPleaseEnter);
        return false;
    }
    if (value <= 0)
    {
        FrequencyError(std::string("Frequency value has to be greater than 0!") + kPleaseEnter);
        return false;
    }
    const bool hours = FrequencyUnitComboBox->Text() == kHours;
    // A whole day or more is refused, exactly 24 hours too.
    if (value >= (hours ? 24.0 : 1440.0))
    {
        FrequencyError(std::string(hours
                                       ? "Frequency value cannot be greater than 24 hours !"
                                       : "Frequency value cannot be greater than 1440 minutes (24 hours) !") +
                       kPleaseEnter);
        return false;
    }
    // 0.5 hours and 30 minutes both give 1/48 of a day.
    step = value / (hours ? 24.0 : 1440.0);
    return true;
}

void TReportSettingsForm::AddSchedulesActionExecute(TAction*)
{
    // Both pickers are confirmed before either result is tested, so a refusal by the first does
    // not skip the second.
    const bool startSeen = StartTimePicker->Confirm();
    const bool endSeen = EndTimePicker->Confirm();
    if (!startSeen || !endSeen)
        return;
    double step = 0;
    if (!FrequencyStep(step))
        return;
    // The start keeps its fraction of a second for the calculation, while first and end are whole
    // seconds as shown.
    const double start = TimeOfDayOf(StartTimePicker->Time());
    const std::string end = TimeText(EndTimePicker);
    const std::string first = TimeText(StartTimePicker);
    // Six-digit texts compare like times. Equal start and end pass this test and yield that single
    // time.
    if (first > end)
    {
        // Nothing would be added; the user learns why and keeps the frequency for the next try.
        Prompt::MessageBox(
            "The end time " + ShownTime(end) + " is earlier than the start time " + ShownTime(first) +
                ".\nNo times were added.\nPlease set an end time that is not earlier than the start "
                "time.",
            "Schedule Data Validation", MB_OK | MB_ICONERROR, Handle());
        EndTimePicker->setFocus();
        return;
    }
    std::vector<bool> seconds(kDaySeconds, false);
    // The step in seconds decides: 0.01 minutes is 0.6 seconds and takes this branch. Stepping by
    // such small amounts would visit the same second repeatedly, and a tiny step would hardly
    // advance at all.
    if (step * kDaySeconds <= 1.0)
    {
        // A second or less between times: every second from the first time to the end, once.
        for (int32_t second = SecondOf(first); second >= 0 && second <= SecondOf(end); ++second)
            seconds[static_cast<size_t>(second)] = true;
    }
    else
        for (int64_t k = 0;; ++k)
        {
            // Rounded to the millisecond, written to the second; the next day ends the series.
            // More than a second apart: at most one step per second of the day.
            const int64_t ms = std::llround((start + static_cast<double>(k) * step) * 86400000.0);
            if (ms >= 86400000)
                break;
            // From 09:00:00 to 10:00:00 with half an hour, k = 0, 1 and 2 give 090000, 093000 and
            // 100000. The next, 103000, is past the end and stops the loop, so the end time itself
            // is included.
            const std::string time = SecondsText(ms / 1000);
            if (time > end)
                break;
            seconds[static_cast<size_t>(ms / 1000)] = true;
        }
    AddSchedules(seconds);
    // The frequency is cleared once the series is handled, which disables the action again; the
    // earlier returns leave it in place for correction.
    FrequencyComboBox->setCurrentIndex(-1);
    FrequencyComboBox->clearEditText();
    ActionList->UpdateActions();
}

void TReportSettingsForm::AddSchedulesActionUpdate(TAction* action)
{
    // Tests for text only. Whether it is a usable number is decided by FrequencyStep when the
    // action runs.
    action->SetEnabled(!FrequencyComboBox->Text().empty());
}

void TReportSettingsForm::RemoveActionExecute(TAction*)
{
    const int index = ScheduleListBox->ItemIndex();
    if (index < 0)
        return;
    // The flag is cleared while the index still points at this item. Left set, it would make
    // AddSchedules skip the time if the user added it again.
    if (const int32_t second = SecondOf(ScheduleListBox->Item(index)); second >= 0)
        mListed[static_cast<size_t>(second)] = false;
    ScheduleListBox->RemoveItem(index);
    mChanged = true;
    ActionList->UpdateActions();
}

void TReportSettingsForm::RemoveActionUpdate(TAction* action)
{
    action->SetEnabled(ScheduleListBox->ItemIndex() >= 0);
}

void TReportSettingsForm::RemoveAllActionExecute(TAction*)
{
    // Passing an empty list clears the items and the flags of mListed together.
    ShowSchedule({});
    mChanged = true;
    ActionList->UpdateActions();
}

void TReportSettingsForm::RemoveAllActionUpdate(TAction* action)
{
    action->SetEnabled(ScheduleListBox->count() > 0);
}

void TReportSettingsForm::OKActionExecute(TAction*)
{
    // An empty schedule is saved only after the user agrees. Any other answer leaves mSchedule
    // untouched and makes the next close query refuse.
    if (ScheduleListBox->count() == 0 &&
        Prompt::MessageBox("You have removed all items in schedule!\nDo you want to save it?",
                           "Schedule Data Validation", MB_YESNO | MB_ICONQUESTION, Handle()) != IDYES)
    {
        mMayClose = false;
        return;
    }
    // A group without a selection reports a negative index, which is stored as 0, the first item.
    mSchedule.ClassModel = std::max(ClassModelRadioGroup->ItemIndex(), 0);
    mSchedule.ReportType = std::max(FormatRadioGroup->ItemIndex(), 0);
    mSchedule.ReportGeneration = std::max(GenerationRadioGroup->ItemIndex(), 0);
    mSchedule.ReportPath = mDirectory;
    mSchedule.Schedule = ScheduleListBox->Items();
    mMayClose = true;
}

void TReportSettingsForm::OKActionUpdate(TAction* action)
{
    // mChanged is not taken back when an edit is undone, so adding a time and removing it again
    // still leaves OK enabled.
    action->SetEnabled(mChanged);
}

// A refusal holds for one attempt: the flag is set back to true at once, so a later Cancel or
// close goes through.
void TReportSettingsForm::FormCloseQuery(bool& canClose)
{
    canClose = mMayClose;
    mMayClose = true;
}

// Leaves without writing to mSchedule, so the edits are dropped with the form's own copies.
void TReportSettingsForm::CancelButtonClick()
{
    mMayClose = true;
}
