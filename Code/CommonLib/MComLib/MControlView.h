#pragma once
// Named controls of an object, grouped in titled views that a console can list and change
// by title and name through control requests.

#include "MDescFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MControlDescFormat;

// Receives every line a control request lists and every trigger result.
class MControlOutput
{
public:
    virtual ~MControlOutput() = default;
    virtual void Write(const char* data, size_t length) = 0;
};

// Action invoked by a change request instead of storing a value.
class MControlTrigger
{
public:
    virtual ~MControlTrigger() = default;
    virtual std::string Call(const std::string& value, MControlDescFormat& request) = 0;
};

// Control request: description text whose listed lines go to an output channel.
class MControlDescFormat : public MDescFormat
{
public:
    explicit MControlDescFormat(const std::string& separator);

    void Add(const std::string& name, const std::string& value) override;

    std::string& GetResult() { return mResult; }
    void SetResult(const char* text) { mResult = text ? text : ""; }
    void AddToResult(const std::string& text);
    void SetOutput(MControlOutput* output) { mOutput = output; }
    MControlOutput* GetOutput() const { return mOutput; }

private:
    std::string mResult;
    MControlOutput* mOutput = nullptr;
};

// One named value or action of a control view.
class MControl
{
public:
    MControl(const std::string& name, bool readOnly, MControlTrigger* trigger = nullptr)
        : mName(name), mReadOnly(readOnly), mTrigger(trigger)
    {
    }
    virtual ~MControl() = default;
    MControl(const MControl&) = delete;
    MControl& operator=(const MControl&) = delete;

    virtual void GetDescFormat(MDescFormat& out, const std::string& path) = 0;
    virtual void SetData(const std::string& text) = 0;

    // "(ReadOnly" or "(ReadWrite", then ",Trigger)" or ")".
    std::string GetDescription() const;
    void SetDescFormat(MControlDescFormat& request, const std::string& viewTitle);

    const std::string& GetName() const { return mName; }
    bool IsReadOnly() const { return mReadOnly; }
    MControlTrigger* GetTrigger() const { return mTrigger; }

protected:
    std::string mName;
    bool mReadOnly;
    MControlTrigger* mTrigger;
};

// Titled set of owned controls, registered process-wide by title.
class MControlView
{
public:
    MControlView();
    explicit MControlView(const std::string& title);
    virtual ~MControlView();
    MControlView(const MControlView&) = delete;
    MControlView& operator=(const MControlView&) = delete;

    virtual void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return mTitle; }
    bool IsRegistered() const { return mRegistered; }

    bool operator==(const MControlView& other) const { return mTitle == other.mTitle; }
    bool operator<(const MControlView& other) const { return mTitle < other.mTitle; }

    void AddControl(MControl* control);
    void RemoveControl(const std::string& name);
    const std::vector<MControl*>& GetControls() const { return mControls; }

    void GetDescriptions(const std::string& prefix, MDescFormat& out);
    void GetDescFormat(MDescFormat& out, const std::string& prefix);
    void SetDescFormat(MControlDescFormat& request);

    static void ControlSetDescFormat(const std::string& title, MControlDescFormat& request);
    static void ControlGetDescFormat(const std::string& title, MControlDescFormat& request,
                                     const std::string& prefix);
    static void ControlGetDescriptions(const std::string& title, const std::string& prefix,
                                       MControlDescFormat& request);
    static bool AllSetDescFormat(MControlDescFormat& request);
    static void AllGetDescFormat(MDescFormat& out, const std::string& prefix);
    static void AllGetDescriptions(const std::string& prefix, MDescFormat& out);
    static void AllGetTitles(const std::string& label, MDescFormat& out);
    // The view registered under title, or null.
    static MControlView* Find(const std::string& title);

private:
    void AddInList();
    void RemoveFromList();

    std::string mTitle;
    std::vector<MControl*> mControls;
    bool mRegistered = false;
};
