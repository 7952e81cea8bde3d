// Defines a single global integer that starts at zero.
int faunora_counter_placeholder = 0;
