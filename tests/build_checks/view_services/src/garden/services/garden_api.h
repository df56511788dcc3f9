#pragma once

namespace mofan {

class GardenApi {
public:
    int count();
};

} // namespace mofan
