/*
 * Keeps each Steam answer's fields in members before posting SteamMessage. wParam carries the
 * ticket result or the low 32 bits of the order id, and lParam tells which set of members to read.
 */
#include "net/sessioncallback.h"

#include "core/core.h"
#include "core/screen.h"

// The ticket's size travels as a u16 in the Steam login: every size the buffer holds fits.
static_assert(SteamTicketAnswer::TicketCapacity <= 0xFFFF, "ticket sizes fit the login's u16");

// The member callbacks register here; while Steam is not running they stay unregistered and never
// fire.
SessionCallback::SessionCallback(Core* core)
    : core(core),
      ticketCallback(this, &SessionCallback::OnAuthSessionAvailable),
      purchaseCallback(this, &SessionCallback::OnAuthMicroAvailable) {}

SessionCallback::~SessionCallback() = default;

void SessionCallback::OnAuthSessionAvailable(const SteamTicketAnswer& answer) {
    ticketResult = answer.result;
    // Cleared first, so a size outside 0..TicketCapacity leaves no ticket from an earlier answer.
    ticket.reset();
    if (answer.ticketSize >= 0 && answer.ticketSize <= SteamTicketAnswer::TicketCapacity)
        ticket.emplace(answer.ticket, answer.ticket + answer.ticketSize);
    // Converted through uint32_t, so a negative result arrives as its 32-bit pattern.
    PostMessageA(core->hwnd, SteamMessage, WPARAM(uint32_t(answer.result)), TicketAnswer);
}

void SessionCallback::OnAuthMicroAvailable(const SteamPurchaseAnswer& answer) {
    orderId = answer.orderId;
    authorised = answer.authorised;
    // Only the low 32 bits fit in wParam's conversion; the full id stays in orderId.
    PostMessageA(core->hwnd, SteamMessage, WPARAM(uint32_t(answer.orderId)), PurchaseAnswer);
}
