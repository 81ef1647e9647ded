/*
 * Starts a gateway that works through input files: it reads the options, then the optional XML
 * file, builds the application name, sets the log identity and calls the derived class's hooks.
 * Initialise must succeed before Run is of use, as it fills the settings and the file list that
 * Process works from.
 */
#include "BaseFileGateway.h"

#include "BaseGateway.h"
#include "MBaseArgument.h"
#include "MError.h"

BaseFileGateway::BaseFileGateway() : ArgumentMgr(mApplicationName) {}

void BaseFileGateway::ExtractArguments(int argc, char** argv)
{
    // Derived options can be added here or in ExtractArgumentsDerived; both hooks run before
    // parsing, which fills the fields through the pointers given.
    GatewayArguments();
    new MArgument<MZString<20, MValAccept>>('s', "Gateway Symbol", false, true, &mGatewaySymbol);
    new MArgument<MZString<260, MValAccept>>('C', "Config File Name", false, true, &mConfigFileName);
    new MArgument<MZString<255, MValAccept>>('t', "Trace level", false, true, &mTraceText);
    new MArgument<MVectorArg<MZString<260, MValAccept>>>('i', "Input file name list", false, true,
                                                         &mInputFiles);
    ExtractArgumentsDerived(argc, argv);
    MBaseArgument::ParseAllArguments(argc, argv);
    const int32_t mask = MTrace::ParseTraceLevel(mTraceText.c_str(), mTraceParameters);
    BaseGateway::ReadTraceSwitchPeriod(mTraceText.c_str(), mTraceParameters);
    // A zero mask leaves the trace level as it was. A mask of 11 gives level 3 (11 & 7) and keeps
    // 11 as the bit mask.
    if (mask != 0)
    {
        MTrace::mTraceLevel = mask & 7;
        MTrace::mTraceLevelBitTrace = mask;
    }
    if (MTrace::mTraceLevel > 0)
        MTrace::SetParameters(mTraceParameters);
}

bool BaseFileGateway::Initialise(int argc, char** argv)
{
    ExtractArguments(argc, argv);
    if (!mConfigFileName.IsEmpty())
    {
        mXmlCfgFile.Clear();
        // A file that cannot be read leaves the settings to the other sources.
        mXmlCfgFile.ParseFile(mConfigFileName.c_str());
    }
    // Needs the parsed options and the loaded file, since the symbol comes from -s or, failing
    // that, from GATEWAY_SYMBOL.
    mApplicationName = GetGatewayName();
    if (!mGatewaySymbol.IsEmpty())
        mApplicationName += mGatewaySymbol.c_str();
    else
        mApplicationName += mXmlCfgFile.FindTagStringValue("GATEWAY_SYMBOL");
    MErrorInit::SetApplication(mApplicationName.c_str());
    MError("BaseFileGateway", 51, ERROR_LEVEL_INFO, "Starting %s",
           MBaseArgument::GetHelpDescriptionHeader().c_str());
    GetSetting(*this, "IN_FILENAME_LIST", mInputFiles, "", true, true);
    RetreiveConnectionSettings();
    if (!InitialiseGateway())
        return false;
    MError("BaseFileGateway", 59, ERROR_LEVEL_INFO, "%s Gateway is now ready to process messages",
           mApplicationName.c_str());
    return true;
}
