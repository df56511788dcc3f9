#include <gtest/gtest.h>
#include "records/broadcast.h"
TEST(Broadcast, DeliversUntilCancelled) { mofan::Broadcast<int> b; int n=0; auto s=b.listen([&](int v){n+=v;}); b.emit(2); s.cancel(); b.emit(3); EXPECT_EQ(n,2); }
