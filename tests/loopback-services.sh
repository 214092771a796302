# Sourced by the tests that start the real program (not run on its own): every outside service
# the program knows is moved to a closed port on this machine, so a start neither asks a name
# server for a service's host nor sends anything off the machine. A test that fakes a service
# names its own address for it afterwards.
nowhere=http://127.0.0.1:9
export VantoraAPIBaseURL=$nowhere VantoraSupabaseURL=$nowhere VantoraAppStoreURL=$nowhere \
    VantoraAppStoreHintsURL=$nowhere VantoraAppStoreConnectURL=$nowhere
unset nowhere
