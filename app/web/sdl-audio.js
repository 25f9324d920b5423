// Emscripten's own functions that SDL's audio code calls from its JavaScript; linked in through this entry.
mergeInto(LibraryManager.library, {
  longdraw_sdl_audio_needs__deps: ["$autoResumeAudioContext", "$dynCall"],
  longdraw_sdl_audio_needs: function () {},
});
