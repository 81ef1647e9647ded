#pragma once
// Plain outgoing queue over its own chunked store.

#include "MComVectorMessageMasterBase.h"
#include "MMsgVector.h"

class MComVectorMessageMaster : public MComVectorMessageMasterBase<MMsgVector>
{
public:
    // Sizes of the store: first block and growth block in KB, entries per index block.
    MComVectorMessageMaster(size_t firstBlockKB, size_t growthBlockKB, size_t indexBlockEntries)
        : MComVectorMessageMasterBase<MMsgVector>(&mVector),
          mVector(firstBlockKB, growthBlockKB, indexBlockEntries)
    {
    }
    ~MComVectorMessageMaster() override { clear(); }

private:
    MMsgVector mVector;
};
