import { hostKelvora } from '../host';
import { marcar } from '../marcas';
import { lerPapel, type Papel } from './papel';

/** Mark the benchmark reads: a print frame's document has loaded. */
const MARCA_QUADRO_CARREGADO = 'impressao:quadro';
/** A frame is removed this long after its print ends, so the engine has finished with its document. */
const REMOVER_DEPOIS_MS = 500;
/** Engines that never send `afterprint` (Chromium returns from print() at once) still free the frame. */
const PRAZO_MS = 60_000;
const MM_POR_PX = 25.4 / 96;

function regraDePagina(doc: Document): CSSPageDescriptors | null {
  for (const folha of Array.from(doc.styleSheets)) {
    for (const regra of Array.from(folha.cssRules)) {
      // The frame's own CSSPageRule is another realm's class: compare the rule type instead.
      if (regra.type === 6) return (regra as CSSPageRule).style;
    }
  }
  return null;
}

/**
 * A box marked `data-altura-fixa` whose content does not fit marks the document `transborda`, so that
 * its own rules can print it at natural height instead of cutting it.
 */
function marcarTransbordo(doc: Document): void {
  const caixas = Array.from(doc.querySelectorAll('[data-altura-fixa]'));
  if (caixas.some((c) => c.scrollHeight > c.clientHeight + 1)) doc.documentElement.classList.add('transborda');
}

/**
 * The paper of the document's page rule. A roll's height is measured and written into a later rule,
 * since CSS has no automatic page height (a width alone prints square pages).
 */
function fixarPapel(doc: Document): Papel | null {
  const estilo = regraDePagina(doc);
  if (!estilo) return null;
  const margem = ['margin-top', 'margin-right', 'margin-bottom', 'margin-left']
    .map((p) => estilo.getPropertyValue(p) || '0')
    .join(' ');
  const papel = lerPapel(estilo.getPropertyValue('size'), margem);
  if (!papel || papel.altura !== null) return papel;
  const conteudo = doc.documentElement.getBoundingClientRect().height * MM_POR_PX;
  // A millimetre over: the roll is cut a little late rather than spill onto a second page.
  const altura = Math.ceil(conteudo + papel.topo + papel.baixo) + 1;
  const regra = doc.createElement('style');
  regra.dataset.papel = '';
  regra.textContent = `@page { size: ${papel.largura}mm ${altura}mm; }`;
  doc.head.appendChild(regra);
  return { ...papel, altura };
}

/**
 * Prints a complete HTML document through a hidden frame made for it alone. Nothing comes back: a
 * cancelled dialog is no error, and no failure reaches the caller.
 */
export function imprimirHtml(html: string): void {
  try {
    const quadro = document.createElement('iframe');
    quadro.setAttribute('aria-hidden', 'true');
    quadro.tabIndex = -1;
    // Prints, yet any script in the document stays off: the page holds the host bridge.
    quadro.setAttribute('sandbox', 'allow-same-origin allow-modals');
    Object.assign(quadro.style, {
      position: 'fixed',
      right: '0',
      bottom: '0',
      width: '210mm',
      height: '297mm',
      border: '0',
      opacity: '0',
      pointerEvents: 'none',
    });
    let removido = false;
    let agendado = false;
    const remover = () => {
      if (removido) return;
      removido = true;
      quadro.remove();
    };
    const agendarRemocao = () => {
      if (agendado) return;
      agendado = true;
      window.setTimeout(remover, REMOVER_DEPOIS_MS);
    };
    quadro.addEventListener(
      'load',
      () => {
        marcar(MARCA_QUADRO_CARREGADO);
        const janela = quadro.contentWindow;
        if (!janela) {
          remover();
          return;
        }
        janela.addEventListener('afterprint', agendarRemocao, { once: true });
        window.setTimeout(agendarRemocao, PRAZO_MS);
        void imprimirQuadro(janela);
      },
      { once: true },
    );
    quadro.srcdoc = html;
    document.body.appendChild(quadro);
  } catch {
    // Printing is best effort: the caller's screen stays as it was.
  }
}

async function imprimirQuadro(janela: Window): Promise<void> {
  try {
    marcarTransbordo(janela.document);
    const papel = fixarPapel(janela.document);
    // The desktop engine ignores page rules: the host puts the paper (or none: the printer's own) on
    // the next print operation.
    if (hostKelvora) await hostKelvora.invoke('definir_papel', { papel }).catch(() => undefined);
  } catch {
    // Without the paper the document still prints on the printer's own.
  }
  const foco = document.activeElement;
  try {
    janela.focus();
    janela.print();
  } catch {
    // A frame that cannot print leaves with its timer.
  }
  // Keys go back to the page (its shortcuts), not to a hidden frame waiting for removal.
  window.focus();
  if (foco instanceof HTMLElement) foco.focus();
}
