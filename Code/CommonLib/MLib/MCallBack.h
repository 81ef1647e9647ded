#pragma once

#include "MError.h"
#include "MSourcePath.h"

#include <vector>

// Base of the callbacks through which state changes, scheduled actions and time-out rules reach
// their handlers: an operation taking an argument and returning whether to go on. Derived
// callbacks bind an object and one of its member functions; the base has no handler bound.
template <class T> class MCallBack
{
public:
    MCallBack() = default;
    MCallBack(const MCallBack&) = delete;
    MCallBack& operator=(const MCallBack&) = delete;
    virtual ~MCallBack() = default;

    virtual bool operator()(T /*argument*/)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Try to execute a non defined CallBack");
        return false;
    }
};

// Calls a member function of a bound object: MTCallBack<Object, Argument>.
template <class O, class T> class MTCallBack : public MCallBack<T>
{
public:
    using Function = bool (O::*)(T);

    MTCallBack(O* object, Function function) : mpObject(object), mFunction(function) {}

    bool operator()(T argument) override { return (mpObject->*mFunction)(argument); }

private:
    O* mpObject;
    Function mFunction;
};

// An ordered list of owned callbacks.
template <class T> class MCallBacks
{
public:
    MCallBacks() = default;
    MCallBacks(const MCallBacks&) = delete;
    MCallBacks& operator=(const MCallBacks&) = delete;
    ~MCallBacks() { Clear(); }

    // Takes ownership of the callback.
    void Add(MCallBack<T>* callBack)
    {
        if (callBack != nullptr)
            mList.push_back(callBack);
    }
    // Deletes every callback and empties the list.
    void Clear()
    {
        for (MCallBack<T>* callBack : mList)
            delete callBack;
        mList.clear();
    }
    // Calls the callbacks in order, stopping after the first one that returns false.
    void Call(T argument) const
    {
        for (MCallBack<T>* callBack : mList)
        {
            if (!(*callBack)(argument))
                break;
        }
    }
    size_t size() const { return mList.size(); }
    bool empty() const { return mList.empty(); }

private:
    std::vector<MCallBack<T>*> mList;
};
