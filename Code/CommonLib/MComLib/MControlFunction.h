#pragma once
// Console command controls: a control that lists "-" and runs its trigger when a change
// request names it, and the trigger that turns a member operation of a view into one.

#include "MControlView.h"

#include <string>

class MControlFunction : public MControl
{
public:
    MControlFunction(const std::string& name, MControlTrigger* trigger) : MControl(name, false, trigger) {}

    // One entry: path "." name, value "-".
    void GetDescFormat(MDescFormat& out, const std::string& path) override
    {
        out.Add(path + "." + mName, "-");
    }
    // A command holds no value.
    void SetData(const std::string&) override {}
};

// Trigger that calls a member operation of its owner view (value text, request); the reply is
// "Success" when it returns true, else the request's result text.
template <class T> class MTControlTriggerCall : public MControlTrigger
{
public:
    using Operation = bool (T::*)(const std::string& value, MDescFormat& request);

    // Adds a command control of that name, triggering this object, to the owner's view.
    MTControlTriggerCall(T& owner, const std::string& name, Operation operation)
        : mOwner(owner), mOperation(operation)
    {
        mOwner.AddControl(new MControlFunction(name, this));
    }

    std::string Call(const std::string& value, MControlDescFormat& request) override
    {
        if ((mOwner.*mOperation)(value, request))
            return "Success";
        return request.GetResult();
    }

private:
    T& mOwner;
    Operation mOperation;
};
