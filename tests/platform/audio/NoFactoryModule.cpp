// A module that loads but exports none of the entry points the player asks for.
extern "C" [[gnu::visibility("default")]] int melovia_nothing_here() { return 0; }
