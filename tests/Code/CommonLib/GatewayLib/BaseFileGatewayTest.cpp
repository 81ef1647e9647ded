// The file-input gateway's start-up: options, configuration, application name, input list.

#include "BaseFileGateway.h"
#include "MBaseArgument.h"

#include "../MLib/RecordCatcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
class FileGateway : public BaseFileGateway
{
public:
    std::string GetGatewayName() const override { return "FGW"; }
    // Counts calls instead of reading files, which lets a test see that Run reached the processing
    // step.
    void Process() override { ++mProcessed; }
    int mProcessed = 0;
};

struct BaseFileGatewayTest : ::testing::Test
{
    void SetUp() override
    {
        // The error publisher, the parameters and the configuration are static, so each test
        // starts by clearing them. TearDown resets the pointer because mCatcher dies with the
        // fixture.
        MError::pPublishError = &mCatcher;
        MBaseArgument::ClearParameters();
        ArgumentMgr::mXmlCfgFile.Clear();
    }
    void TearDown() override
    {
        MError::pPublishError = nullptr;
        MBaseArgument::ClearParameters();
        ArgumentMgr::mXmlCfgFile.Clear();
        MTrace::mTraceLevel = 0;
        MTrace::mTraceLevelBitTrace = 0;
    }
    bool Start(FileGateway& gateway, std::vector<const char*> args)
    {
        // Puts a program name in front, since argument parsing expects the options from index 1.
        args.insert(args.begin(), "fgw");
        return gateway.Initialise(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    }
    bool Logged(const std::string& part) const
    {
        for (const std::string& message : mCatcher.mMessages)
        {
            if (message.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    RecordCatcher mCatcher;
};
} // namespace

TEST_F(BaseFileGatewayTest, NameInputListAndRun)
{
    {
        FileGateway gateway;
        ASSERT_TRUE(Start(gateway, {}));
        EXPECT_EQ(gateway.GetApplicationName(), "FGW");
        EXPECT_TRUE(Logged("EnvVar [FGW_IN_FILENAME_LIST]"));
        EXPECT_TRUE(mCatcher.Has("FGW Gateway is now ready to process messages"));
        gateway.Run();
        EXPECT_EQ(gateway.mProcessed, 1);
    }
    // Drops the parameters of the first gateway before the second one starts in the same process.
    MBaseArgument::ClearParameters();
    {
        const std::string config = ::testing::TempDir() + "fgw_config.xml";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Start reads it.
        std::ofstream(config) << "<CONFIG>\n<GATEWAY_SYMBOL>Z</GATEWAY_SYMBOL>\n</CONFIG>\n";
        FileGateway gateway;
        setenv("FGWY_IN_FILENAME_LIST", "env.dat", 1);
        // Each option competes with another source: symbol Y beats Z from the file, giving FGWY,
        // and the -i list beats env.dat from the environment. Trace value 9 ends up as level 1
        // with bit trace 9.
        ASSERT_TRUE(Start(gateway, {"-s", "Y", "-C", config.c_str(), "-i", "a.dat,b.dat", "-t", "9"}));
        unsetenv("FGWY_IN_FILENAME_LIST");
        EXPECT_EQ(gateway.GetApplicationName(), "FGWY");
        ASSERT_EQ(gateway.GetInputFiles().size(), 2u);
        EXPECT_STREQ(gateway.GetInputFiles()[1].c_str(), "b.dat");
        EXPECT_TRUE(Logged(" Argument  [a.dat,b.dat]"));
        EXPECT_EQ(MTrace::mTraceLevel, 1);
        EXPECT_EQ(MTrace::mTraceLevelBitTrace, 9);
        std::remove(config.c_str());
    }
}
