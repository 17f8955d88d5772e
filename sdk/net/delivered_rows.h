// Which rows of a received batch the second family hands out: the Y region of the extension
// block when the block is enabled and a Y start or end is set, else every row.
#pragma once

class trq5_settings;

struct row_range {
    int first;
    int count;
};

// Never reaches past `received`: a region that starts beyond the batch delivers nothing.
row_range delivered_rows(trq5_settings& settings, int received);
