/*
 * Exposes a string owned elsewhere as a named control: reading adds its current text under
 * path.name and writing replaces it, so the string must outlive the control.
 */
#pragma once
// Control publishing a text of its owner under its name.

#include "MControlView.h"

#include <string>

template <class T> class MTControl;

template <> class MTControl<std::string> : public MControl
{
public:
    MTControl(const std::string& name, bool readOnly, std::string* value)
        : MControl(name, readOnly), mValue(value)
    {
    }
    void GetDescFormat(MDescFormat& out, const std::string& path) override
    {
        out.Add(path + "." + mName, *mValue);
    }
    void SetData(const std::string& text) override { *mValue = text; }

private:
    std::string* mValue;
};
