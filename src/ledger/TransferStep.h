#pragma once
// The step the booking dialog runs after it has written one side of a transfer: it writes or
// updates the other side. Installed once at program start.

struct TransferBooking;

void RunTransferStep(TransferBooking& booking);
// Makes the booking dialog run RunTransferStep for every transfer.
void InstallTransferStep();
