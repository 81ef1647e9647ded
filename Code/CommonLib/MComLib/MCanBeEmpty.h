#pragma once
// A value with an "empty" flag: an empty value is not set and leaves the system default.

template <class T> struct MCanBeEmpty
{
    MCanBeEmpty() = default;
    explicit MCanBeEmpty(const T& value) : mValue(value), mEmpty(false) {}

    bool IsEmpty() const { return mEmpty; }
    const T& Get() const { return mValue; }
    void Set(const T& value)
    {
        mValue = value;
        mEmpty = false;
    }
    void Clear()
    {
        mValue = T();
        mEmpty = true;
    }

    bool operator==(const MCanBeEmpty& other) const { return mEmpty == other.mEmpty && mValue == other.mValue; }
    bool operator!=(const MCanBeEmpty& other) const { return !(*this == other); }
    // An empty value sorts before a value; values compare as T does.
    bool operator<(const MCanBeEmpty& other) const
    {
        if (mEmpty != other.mEmpty)
            return mEmpty;
        return mValue < other.mValue;
    }

    T mValue{};
    bool mEmpty = true;
};
