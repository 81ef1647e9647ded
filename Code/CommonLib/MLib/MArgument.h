#pragma once
// A command-line option bound to a typed variable: the registry's parse hands it the option's
// text, which is validated by the variable's type, assigned and recorded as a parameter.

#include "ArgumentMgr.h"
#include "MBaseArgument.h"

#include <string>

// How an option's text reaches its variable; the default follows the setting rules.
template <class T> struct MArgumentTraits
{
    static const char* Set(T& variable, const char* text)
    {
        const std::string value = text != nullptr ? text : "";
        if (const char* error = MSettingTraits<T>::Validate(value))
            return error;
        MSettingTraits<T>::Assign(variable, value);
        return nullptr;
    }
};

// Texts: a missing text is refused; a longer text is cut by the type.
template <uint64_t N, class V> struct MArgumentTraits<MZString<N, V>>
{
    static const char* Set(MZString<N, V>& variable, const char* text)
    {
        if (text == nullptr)
            return "No argument specified!";
        variable = text;
        return nullptr;
    }
};

template <class T> class MArgument : public MBaseArgument
{
public:
    MArgument(char letter, const char* description, bool required, bool hasValue, T* variable)
        : MBaseArgument(letter, description, required, hasValue), mpVariable(variable)
    {
    }

    const char* SetValue(const char* text) override
    {
        if (const char* error = MArgumentTraits<T>::Set(*mpVariable, text))
            return error;
        // A password option's value never enters the parameter list.
        MBaseArgument::AddParameter(mLetter, IsSecretDescription() ? "" : (text != nullptr ? text : ""));
        return nullptr;
    }

private:
    T* mpVariable;
};
