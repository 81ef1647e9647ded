#pragma once

#include <string>

// Items of list-valued ini keys (see BaseIniFile).

// One plain item: its text.
class KeyData
{
public:
    KeyData() = default;
    explicit KeyData(std::string key) : Key(std::move(key)) {}

    std::string Key;
};

// One item name(value).
class Key1ValueData
{
public:
    Key1ValueData() = default;
    Key1ValueData(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}

    std::string Key;
    std::string Value;
};

// One item name(value,value).
class Key2ValueData : public Key1ValueData
{
public:
    Key2ValueData() = default;
    Key2ValueData(std::string key, std::string value, std::string value2)
        : Key1ValueData(std::move(key), std::move(value)), Value2(std::move(value2))
    {
    }

    std::string Value2;
};
