import { NavLink } from 'react-router-dom';
import { MARCA } from '../config';
import { Marca } from '../Marca';
import { GRUPOS_MENU } from './navegacao';

export function BarraLateral() {
  return (
    <nav aria-label="Navegação" className="flex h-full w-[200px] flex-col bg-menu text-menu-texto">
      <div className="px-4 py-4">
        <Marca variante="claro" />
      </div>
      <div className="flex flex-1 flex-col gap-4 overflow-y-auto px-2 py-2">
        {GRUPOS_MENU.map((grupo, i) => (
          <div key={grupo.titulo ?? i} className="flex flex-col gap-0.5">
            {grupo.titulo && (
              <p className="px-2 pb-1 text-[11px] font-semibold uppercase tracking-wider text-menu-titulo">{grupo.titulo}</p>
            )}
            {grupo.entradas.map(({ rotulo, rota, icone: Icone }) => (
              <NavLink
                key={rota}
                to={rota}
                draggable={false}
                className={({ isActive }) =>
                  `flex items-center gap-2 rounded-md px-2 py-1.5 text-sm ${
                    isActive ? 'bg-menu-alto font-semibold text-menu-texto-forte' : 'hover:bg-menu-alto/60'
                  }`
                }
              >
                <Icone aria-hidden className="size-4" />
                {rotulo}
              </NavLink>
            ))}
          </div>
        ))}
      </div>
      <p className="px-4 py-3 text-xs text-menu-titulo">Versão {MARCA.versao}</p>
    </nav>
  );
}
