// The benchmark's bare page: one line in the root, so the program's own cost shows without the UI's.
document.getElementById('root').textContent = 'Kelvora';
