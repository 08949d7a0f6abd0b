import { teclaSuprimida } from './atalhos';

function editavel(alvo: EventTarget | null): boolean {
  if (!(alvo instanceof Element)) return false;
  const campo = alvo.closest('input, textarea, [contenteditable]:not([contenteditable="false"])');
  if (!campo) return false;
  if (campo instanceof HTMLInputElement) {
    return !['button', 'checkbox', 'radio', 'submit', 'reset', 'image', 'file', 'range', 'color'].includes(campo.type);
  }
  return true;
}

/**
 * Inside the desktop program: no context menu outside text, no reload, find, view-source, zoom or
 * developer tools, no dragging images and links away. Returns the function that removes it all.
 */
export function instalarSupressao(alvo: Window = window): () => void {
  const menu = (e: MouseEvent) => {
    if (!editavel(e.target)) e.preventDefault();
  };
  // Cancelled only, not stopped: the shell's own F5 still sees the key.
  const tecla = (e: KeyboardEvent) => {
    if (teclaSuprimida(e)) e.preventDefault();
  };
  const roda = (e: WheelEvent) => {
    if (e.ctrlKey) e.preventDefault();
  };
  const arrasto = (e: DragEvent) => {
    if (e.target instanceof Element && e.target.closest('img, a')) e.preventDefault();
  };
  alvo.addEventListener('contextmenu', menu);
  alvo.addEventListener('keydown', tecla);
  alvo.addEventListener('wheel', roda, { passive: false });
  alvo.addEventListener('dragstart', arrasto);
  return () => {
    alvo.removeEventListener('contextmenu', menu);
    alvo.removeEventListener('keydown', tecla);
    alvo.removeEventListener('wheel', roda);
    alvo.removeEventListener('dragstart', arrasto);
  };
}
