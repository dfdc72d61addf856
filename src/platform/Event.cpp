/*
 * Issues handler tokens counting from 1; member-bound keys keep token 0.
 */
#include "platform/Event.h"

namespace sw::detail {
uint64_t NextHandlerToken() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace sw::detail
