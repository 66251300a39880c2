"""What the machine tests drive QEMU with."""
