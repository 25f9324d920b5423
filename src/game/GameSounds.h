#pragma once

namespace engine {
class SoundLibrary;
}

// Adds the game's stock sounds, all made by SoundSynth at 22050 Hz mono, each measured now and made the
// first time it is heard (a few milliseconds of work for them all):
//   "throw", "throw2", "throw3"  a bow string's pluck with a swish, at three pitches (a random pick per shot)
//   "hit", "hit2", "hit3"        a dull thud of a body hit
//   "explosion"                  a long low rumble with a crack on top
//   "click"                      a short tick for buttons
//   "win"                        a rising jingle
//   "lose"                       a falling phrase
//   "birdHit"                    a squawk with a puff of feathers
//   "coin"                       a two-note chime for a prize
//   "coinTick"                   one short tick of a prize counting up
//   "land", "rockHit"            a projectile landing in the ground, and on stone
// Throws std::invalid_argument if the library already has one of these names.
void addGameSounds(engine::SoundLibrary& library);

// Adds the two looping tunes, made the same way (a few tens of milliseconds each): "menuTune", a calm eight
// bars for the menu, and "matchTune", a brisker eight for the matches. They are mixed low, under the effects.
// Throws std::invalid_argument if the library already has one of these names.
void addGameMusic(engine::SoundLibrary& library);
