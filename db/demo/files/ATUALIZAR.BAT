#!/bin/sh
# The demo's stand-in for the photo publishing program (mode "N"): it sends nothing and lists the
# demo photos as published, as the real one lists what it put on the photo server.
ls FOTOS_PRODUTOS | grep '\.png$' > fotos.txt
