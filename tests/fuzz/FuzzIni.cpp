// Ini files: the in-memory ini read from any text, written back and read again to the same
// text, and the list readers of the application's ini files over it, with their count keys.

#include "BaseIniFile.h"
#include "FuzzInput.h"
#include "FuzzTempDir.h"
#include "MError.h"
#include "MemIniFile.h"

#include <cstdlib>
#include <string>
#include <vector>

// The input is cut into an ini text, a section name and a key name. The text first goes through
// the in-memory ini, where a second round trip must give the same text, and then to a file for the
// list readers, whose results are not checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MError::mSyslog = false;
    FuzzInput input(data, size);
    const std::string text = input.Piece();
    const std::string section = input.Piece("\n");
    const std::string key = input.Piece("\n");

    MemIniFile memory("");
    memory.SetText(text);
    // Reading may drop or reshape parts of arbitrary text, so the comparison starts from the
    // written form, not from the input.
    const std::string written = memory.GetText();
    MemIniFile again("");
    again.SetText(written);
    if (again.GetText() != written)
        std::abort();
    std::vector<std::string> sections;
    memory.ReadSections(sections);
    for (const std::string& name : sections)
    {
        std::vector<std::string> keys;
        memory.ReadSection(name, keys);
        // The names come from the parsed text, so values that need not be numbers reach the
        // integer conversion.
        for (const std::string& k : keys)
            memory.ReadInteger(name, k, 0);
    }

    const std::string path = FuzzWriteFile("fuzz.ini", text);
    BaseIniFile ini(path);
    std::vector<std::string> items;
    // With the key "Host" the count key is "HostCount".
    ini.GetASVData(items, section, key, key + "Count");
    ini.GetASVData(items, section, "Schedule", "ScheduleCount");
    std::vector<KeyData> keyItems;
    ini.GetKeyData(section, key, ";", keyItems);
    std::vector<Key1ValueData> pairs;
    ini.GetKey1ValueData(section, key, ",", "(", ")", pairs);
    std::vector<Key2ValueData> triples;
    ini.GetKey2ValueData(section, key, ",", ":", "(", ")", triples);
    std::vector<std::vector<std::string>> rows;
    ini.GetVectorData(section, key, ",", ";", "[", "]", rows, 2);
    ini.GetBoolData(section, key);
    // Writes back what the reads above left in the list, so the last read meets entries and a
    // count made by the writer.
    ini.SetASVData(items, section, key, key + "Count");
    ini.GetASVData(items, section, key, key + "Count");
    return 0;
}
