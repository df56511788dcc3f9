#pragma once
#include <QString>

#include <cstdint>

namespace mofan {

// A byte count as the cloud space shows it, base 1024: "0 B" below zero,
// whole bytes below 1 KB ("512 B"), one decimal in KB and MB ("1.5 KB",
// "1024.0 KB" just below a MB), two in GB ("1.25 GB"). Zeros are kept.
QString formatFileSize(std::int64_t bytes);

} // namespace mofan
