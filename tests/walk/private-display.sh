# Sourced by the scripts that drive the program through an X server (not run on its own): starts
# Xvfb on a display number no other server holds, exports DISPLAY and waits until the server
# answers. Its process id is in $xvfb.
display=$(( 70 + RANDOM % 200 ))
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$(( display + 1 ))
done
Xvfb ":$display" -screen 0 1440x920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
