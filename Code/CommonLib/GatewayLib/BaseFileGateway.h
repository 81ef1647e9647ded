#pragma once
// Base of a gateway that works through a list of input files instead of serving connections:
// settings reader, four options, the XML file, the application name and log identity, hooks.

#include "ArgumentMgr.h"
#include "MArgument.h"
#include "MTrace.h"

#include <string>

class BaseFileGateway : public ArgumentMgr
{
public:
    BaseFileGateway();
    ~BaseFileGateway() override = default;

    virtual bool InitialiseGateway() { return true; }
    virtual void Process() {}
    virtual void GatewayArguments() {}
    virtual void RetreiveConnectionSettings() {}
    virtual void ExtractArgumentsDerived(int, char**) {}
    virtual std::string GetGatewayName() const = 0;

    bool Initialise(int argc, char** argv);
    void Run() { Process(); }
    void ExtractArguments(int argc, char** argv);

    const std::string& GetApplicationName() const { return mApplicationName; }
    const MVectorArg<MZString<260, MValAccept>>& GetInputFiles() const { return mInputFiles; }

protected:
    MZString<260, MValAccept> mConfigFileName;
    MVectorArg<MZString<260, MValAccept>> mInputFiles;
    std::string mApplicationName;
    MZString<20, MValAccept> mGatewaySymbol;
    MZString<255, MValAccept> mTraceText;
    MTrace::Parameters mTraceParameters;
};
