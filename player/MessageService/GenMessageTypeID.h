#pragma once

// The next message-type id of the process: 1, 2, 3 ... Ids never leave the process.
unsigned GenMessageTypeID();

// The id of a publisher that has none; the service refuses it.
const unsigned kNoMessageTypeID = 0xFFFFFFFFu;
