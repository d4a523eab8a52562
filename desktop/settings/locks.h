// The password question asked before locked actions.
#pragma once

// 1 when the right password was given (or none is set), 0 otherwise.
int askPassword();
