#!/bin/sh
# Stands in for the command interpreter that COMSPEC names.
echo "comspec was given: $1 $2"
