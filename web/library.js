// JavaScript the program links (--js-library): what SDL2's browser code calls by name.
mergeInto(LibraryManager.library, {
  ng_web_page_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  ng_web_page_deps: function () {},
});
