#pragma once

#include "MFileHeaderBase.h"
#include "MTTimePoint.h"
#include "MZString.h"

#include <cstdint>

// Stamps a data file's header with the writer's version and the creation time, and checks a
// header read back against a range of versions and a range of creation dates.
class MFileVersionControl
{
public:
    explicit MFileVersionControl(MFileHeaderBase& header);
    MFileVersionControl(const MFileVersionControl&) = delete;
    MFileVersionControl& operator=(const MFileVersionControl&) = delete;
    virtual ~MFileVersionControl();

    // Sets the version and the current time before writing (version 0 sets neither).
    virtual void PrepareHeader();
    // After reading: whether the header's version and creation date are acceptable.
    virtual bool ValidateHeader() const;

    void SetWriteProps(uint64_t version) { mWriteVersion = version; }
    // Accepts exactly this version (until SetMinVersionSupported) and dates from oldestDate on.
    void SetLoadProps(uint64_t version, const MDate& oldestDate);
    void SetMinVersionSupported(uint64_t version) { mMinVersionSupported = version; }

    MFileHeaderBase& mHeader;
    MZString<260, MValAccept> mFileName; // shown in the messages; filled by the owner
    uint64_t mWriteVersion;
    uint64_t mMaxVersion; // 0: no version check
    uint64_t mMinVersionSupported;
    MDate mOldestDate; // the null date (0): no date check

    // The version found by the last ValidateHeader; 0 when it read none.
    static uint64_t VersionLoaded;
};
