#pragma once
// The other side of a transfer, written by StoreBeleg right after one side was stored: a new
// counter-booking, an updated one, or one moved to another partner account.

struct TransferBooking;

// Writes or updates the counter-booking of t and links the pair. Saves nothing. A transfer edited
// with its partner unchanged whose partner account is gone changes this side only.
void RunTransferStep(TransferBooking& t);
