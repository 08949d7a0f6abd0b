import { useEffect } from 'react';
import { useNavigate } from 'react-router-dom';
import { acaoDaTecla, acaoDoMenu, type Acao } from '../atalhos';
import { CONFIG } from '../config';
import { dispararEvento, EVENTO_BUSCAR, pedirEvento } from '../eventos';
import { abrirExterno, hostKelvora } from '../host';

/** Function keys, Ctrl+P and the native menu, while the main layout is shown. */
export function useAtalhos(): void {
  const navegar = useNavigate();
  useEffect(() => {
    function executar(acao: Acao) {
      switch (acao.tipo) {
        case 'ir':
          return navegar(acao.rota);
        case 'ir-e-buscar':
          navegar('/ordens');
          // Answered at once by a shown orders screen, or by the one this navigation mounts.
          pedirEvento(EVENTO_BUSCAR);
          return;
        case 'evento':
          return dispararEvento(acao.nome);
        case 'site':
          return abrirExterno(CONFIG.siteFabricante);
      }
    }
    const dialogoAberto = () => document.querySelector('dialog[open]') !== null;
    const aoTeclar = (e: KeyboardEvent) => {
      const acao = acaoDaTecla(e, dialogoAberto());
      if (!acao) return;
      e.preventDefault();
      executar(acao);
    };
    window.addEventListener('keydown', aoTeclar);
    const pararMenu = hostKelvora?.listen('menu', (id) => {
      const acao = acaoDoMenu(id, dialogoAberto());
      if (acao) executar(acao);
    });
    return () => {
      window.removeEventListener('keydown', aoTeclar);
      pararMenu?.();
    };
  }, [navegar]);
}
