#pragma once

// Where a window of `length` starts so it is centred in [start, start + extent): one that
// fits lies wholly inside, a larger one overhangs both sides alike. Per axis.
constexpr int CentredStart(int start, int extent, int length) {
    const int centred = start + (extent - length) / 2;
    if (length > extent) return centred;
    if (centred < start) return start;
    if (centred > start + extent - length) return start + extent - length;
    return centred;
}
