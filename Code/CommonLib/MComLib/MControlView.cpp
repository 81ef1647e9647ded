/*
 * Lists and changes named controls through a process-wide map of views ordered by title. A change
 * request goes to one view or to all of them, and from there to each control, which looks up its
 * own "title.name" entry and either stores the value or runs its trigger. The request's found flag
 * carries the outcome back up. Listed lines and trigger results go to the request's output channel
 * when one is set. Views own their controls and leave the map on destruction.
 */
#include "MControlView.h"

#include "MError.h"
#include "MTrace.h"

#include <ostream>

namespace
{

// Process-wide registry of titled views, built on first use and never destroyed: a view
// with static storage duration may leave it after every other static is gone.
std::map<std::string, MControlView*>& Views()
{
    static auto* views = new std::map<std::string, MControlView*>;
    return *views;
}

// Counter appended to duplicate titles; wraps like a 32-bit signed count.
int32_t gIndex = 0;
} // namespace

MControlDescFormat::MControlDescFormat(const std::string& separator) : MDescFormat(separator, 50, false) {}

void MControlDescFormat::Add(const std::string& name, const std::string& value)
{
    std::string line = name;
    // Pads short names so that the values line up; longer names are kept whole. A name of 12
    // characters gets 38 spaces before " [value]".
    if (line.size() < 50)
        line.append(50 - line.size(), ' ');
    line.append(" [");
    line.append(value);
    line.push_back(']');
    if (MTrace::mTraceLevel >= 5 && tttt)
    {
        *tttt << line << "\n\n";
        tttt->flush();
    }
    if (!line.empty() && mOutput)
        mOutput->Write(line.data(), line.size());
}

void MControlDescFormat::AddToResult(const std::string& text)
{
    if (mOutput)
        mOutput->Write(text.data(), text.size());
}

std::string MControl::GetDescription() const
{
    std::string text = mReadOnly ? "(ReadOnly" : "(ReadWrite";
    text.append(mTrigger ? ",Trigger)" : ")");
    return text;
}

void MControl::SetDescFormat(MControlDescFormat& request, const std::string& viewTitle)
{
    if (mReadOnly)
        return;
    const std::string value = request.Retrieve(viewTitle + "." + mName);
    if (!request.GetFound())
        return;
    // A trigger takes the place of storing: SetData is not called, and the text the trigger
    // returns is written to the output.
    if (mTrigger)
        request.AddToResult(mTrigger->Call(value, request));
    else
        SetData(value);
}

// A view built without a title stays off the map until SetTitle is called.
MControlView::MControlView() = default;

MControlView::MControlView(const std::string& title) : mTitle(title)
{
    AddInList();
}

MControlView::~MControlView()
{
    for (MControl* control : mControls)
        delete control;
    mControls.clear();
    if (mRegistered)
        RemoveFromList();
}

void MControlView::AddInList()
{
    auto& views = Views();
    if (views.count(mTitle) != 0)
    {
        // With "Queue" taken, the next view of that title becomes "Queue1" if the counter was 0.
        // The counter is shared by all titles, and adding as unsigned avoids signed overflow.
        gIndex = static_cast<int32_t>(static_cast<uint32_t>(gIndex) + 1u);
        mTitle += std::to_string(gIndex);
    }
    // The title with its suffix can be taken as well; the view then stays unregistered and Find
    // does not return it.
    if (views.emplace(mTitle, this).second)
        mRegistered = true;
    else
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Duplicate control %s", mTitle.c_str());
}

void MControlView::RemoveFromList()
{
    auto& views = Views();
    auto it = views.find(mTitle);
    // The pointer is compared too, so that a view cannot erase an entry that belongs to another
    // one.
    if (it != views.end() && it->second == this)
        views.erase(it);
    mRegistered = false;
}

void MControlView::SetTitle(const std::string& title)
{
    // The title is the map key, so the old entry has to go before mTitle changes. The new title
    // may get a number suffix as well.
    if (mRegistered)
        RemoveFromList();
    mTitle = title;
    AddInList();
}

void MControlView::AddControl(MControl* control)
{
    // The view takes ownership and deletes the control later, so the same pointer must not be
    // added twice.
    if (control)
        mControls.push_back(control);
}

void MControlView::RemoveControl(const std::string& name)
{
    for (auto it = mControls.begin(); it != mControls.end();)
    {
        if ((*it)->GetName() == name)
        {
            delete *it;
            // erase returns the next element, so the iterator is not advanced here; every control
            // of that name is removed.
            it = mControls.erase(it);
        }
        else
            ++it;
    }
}

void MControlView::GetDescriptions(const std::string& prefix, MDescFormat& out)
{
    for (MControl* control : mControls)
        out.Add(prefix + "." + mTitle + "." + control->GetName(), control->GetDescription());
}

void MControlView::GetDescFormat(MDescFormat& out, const std::string& prefix)
{
    const std::string path = prefix + "." + mTitle;
    for (MControl* control : mControls)
        control->GetDescFormat(out, path);
}

void MControlView::SetDescFormat(MControlDescFormat& request)
{
    request.Retrieve(mTitle + ".");
    if (!request.GetFound())
    {
        request.Found() = false;
        return;
    }
    bool any = false;
    for (MControl* control : mControls)
    {
        control->SetDescFormat(request, mTitle);
        any = any || request.GetFound();
    }
    request.Found() = any;
}

MControlView* MControlView::Find(const std::string& title)
{
    auto& views = Views();
    auto it = views.find(title);
    return it == views.end() ? nullptr : it->second;
}

void MControlView::ControlSetDescFormat(const std::string& title, MControlDescFormat& request)
{
    if (MControlView* view = Find(title))
        view->SetDescFormat(request);
}

void MControlView::ControlGetDescFormat(const std::string& title, MControlDescFormat& request,
                                        const std::string& prefix)
{
    if (MControlView* view = Find(title))
    {
        view->GetDescFormat(request, prefix);
        request.Found() = true;
    }
    else
        request.Found() = false;
}

void MControlView::ControlGetDescriptions(const std::string& title, const std::string& prefix,
                                          MControlDescFormat& request)
{
    if (MControlView* view = Find(title))
    {
        view->GetDescriptions(prefix, request);
        request.Found() = true;
    }
    else
        request.Found() = false;
}

bool MControlView::AllSetDescFormat(MControlDescFormat& request)
{
    bool any = false;
    // A trigger may create or remove views; walk a snapshot of the titles.
    std::vector<std::string> titles;
    for (const auto& entry : Views())
        titles.push_back(entry.first);
    for (const std::string& title : titles)
    {
        // Looked up again because an earlier trigger may have removed the view; views added during
        // the walk are not visited.
        if (MControlView* view = Find(title))
        {
            view->SetDescFormat(request);
            any = any || request.GetFound();
        }
    }
    return any;
}

void MControlView::AllGetDescFormat(MDescFormat& out, const std::string& prefix)
{
    // Walks the live map, so listing a control must not remove the view being listed.
    for (const auto& entry : Views())
        entry.second->GetDescFormat(out, prefix);
}

void MControlView::AllGetDescriptions(const std::string& prefix, MDescFormat& out)
{
    for (const auto& entry : Views())
        entry.second->GetDescriptions(prefix, out);
}

void MControlView::AllGetTitles(const std::string& label, MDescFormat& out)
{
    for (const auto& entry : Views())
        out.Add(label, entry.first);
}
