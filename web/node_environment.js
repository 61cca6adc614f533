// node_environment.js: the Node build sees the environment it is started in
// (the locale variables above all), as a native program does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
