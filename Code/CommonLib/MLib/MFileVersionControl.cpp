/*
 * Fills in a header before writing and judges one after reading, both through a reference to a
 * header that must outlive this object. A writer calls SetWriteProps before PrepareHeader; a
 * reader calls SetLoadProps before ValidateHeader. Validation checks the version first and then
 * the date, and stops at the first mismatch with an error record.
 */
#include "MFileVersionControl.h"

#include "MError.h"
#include "MSourcePath.h"

// Shared by all objects: the next ValidateHeader on another object overwrites it.
uint64_t MFileVersionControl::VersionLoaded = 0;

MFileVersionControl::MFileVersionControl(MFileHeaderBase& header)
    : mHeader(header), mWriteVersion(0), mMaxVersion(0), mMinVersionSupported(0), mOldestDate(0, true)
{
}

MFileVersionControl::~MFileVersionControl() = default;

void MFileVersionControl::SetLoadProps(uint64_t version, const MDate& oldestDate)
{
    mMaxVersion = version;
    // This resets the lower bound too, so SetMinVersionSupported has to be called afterwards.
    mMinVersionSupported = version;
    mOldestDate = oldestDate;
}

void MFileVersionControl::PrepareHeader()
{
    mHeader.SetVersion(mWriteVersion);
    // The null time removes a stamp left in the header from earlier use.
    if (mWriteVersion == 0)
        mHeader.SetFileCrTimestamp(MDateTime::msNull);
    else
        mHeader.SetFileCrTimestamp(MDateTime());
}

bool MFileVersionControl::ValidateHeader() const
{
    // Cleared first, so a skipped version check does not leave the previous file's version behind.
    VersionLoaded = 0;
    const char* name = mFileName.GetString();
    if (mMaxVersion != 0)
    {
        const uint64_t found = mHeader.GetVersion();
        VersionLoaded = found;
        // The range test below would reject the same versions; this case exists to name a single
        // expected version.
        if (mMinVersionSupported == mMaxVersion && found != mMaxVersion)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Can't extract Info From File[%s], Version %d expected, %d found", name,
                   static_cast<int>(mMaxVersion), static_cast<int>(found));
            return false;
        }
        // Both bounds are included: with minimum 3 and maximum 5, versions 3, 4 and 5 pass.
        if (found < mMinVersionSupported || found > mMaxVersion)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Can't extract Info From File[%s], Min Version %d, Max Version %d expected, %d found",
                   name, static_cast<int>(mMinVersionSupported), static_cast<int>(mMaxVersion),
                   static_cast<int>(found));
            return false;
        }
    }
    if (mOldestDate.GetValue() == MDate::msNull.GetValue())
        return true;
    const MDateTime timestamp = mHeader.GetFileCrTimestamp();
    // A header without a creation time passes, even when an oldest date is set.
    if (timestamp.GetValue() == MDateTime::msNull.GetValue())
        return true;
    MDate date(MDate::NoInit);
    date.SetValue(timestamp.GetValue());
    if (date < mOldestDate)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Can't extract Info From File[%s], MinDate %s expected, %s found", name,
               mOldestDate.GetText('/', 0).c_str(), timestamp.GetText('/', ':').c_str());
        return false;
    }
    const MDate today;
    // A file dated today passes. This test is reached only when an oldest date is set, since the
    // null date returned earlier.
    if (date > today)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Can't extract Info From File[%s], Date found %s greater than today=%s", name,
               timestamp.GetText('/', ':').c_str(), today.GetText('/', 0).c_str());
        return false;
    }
    return true;
}
